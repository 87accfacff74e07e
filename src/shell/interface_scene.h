// The base of every screen: the component on a screen scene's interface root.
// It keeps the screen's pop-up stack, gives the back key to the topmost pop-up
// or to the screen, and reports the screen to the application object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_canvas.h"

class PopUpController;

class InterfaceScene : public engine::Component {
public:
    static constexpr float VIDEO_RECTTRANSFORM_WIDTH = -700.0f;

    // Virtual operations, in their fixed slot order.
    void OnCreate() override {}
    /// Every concrete screen ends its own with ZorvikApp::Instance()->OnSceneStarted(*this).
    void OnStart() override {}
    /// Handles a released back key; screens that extend it call it first.
    void OnUpdate() override;
    virtual bool IsInterfaceStart() const { return false; }
    /// Called through the application object when the screen width changed.
    virtual void OnSceneResolutionChanged() {}
    /// Called when the back key is released and no pop-up is shown.
    virtual void OnSceneBack() {}

protected:
    /// For screens recorded by a video simulation: the main canvas gets the
    /// app's video background and the "SafeAreaPanel" child the app colour and a
    /// width 700 units short of its anchors. Returns the canvas, or nullptr when
    /// the screen has none.
    virtual engine::Canvas* PrepareSceneForVideoSimulation();

public:
    /// The authored main canvas, or else the first canvas of the loaded scenes.
    engine::Canvas* GetMainCanvas() const;
    /// Whether a pop-up registered with this screen is still there.
    bool IsPopUpVisible() const;
    /// Pushes the pop-up on top of the stack; keeps only a handle to it.
    void RegisterPopUp(PopUpController& popUp);
    /// Removes the topmost entry, whichever pop-up reports the close.
    void OnPopUpClosed();
    /// The stack, topmost last; an entry reads as empty once its pop-up is destroyed.
    const std::vector<engine::Handle<PopUpController>>& PopUps() const { return popUps; }

    /// A screen's own back button calls "OnSceneBack" by name.
    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Field("mainCanvas", &InterfaceScene::mainCanvas).Method("OnSceneBack", &InterfaceScene::OnSceneBack);
    }

private:
    void DropGonePopUps();
    void CancelCurrentPopUp();

    engine::Handle<engine::Canvas> mainCanvas;
    std::vector<engine::Handle<PopUpController>> popUps;
};
