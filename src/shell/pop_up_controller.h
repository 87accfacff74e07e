// The root component of a pop-up. Showing it registers it with the current
// screen, whose back key then cancels it; its buttons confirm or cancel it.
// Pop-ups derive from it to say whether they can be cancelled and to react.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

class InterfaceScene;

class PopUpController : public engine::Component {
public:
    // Virtual operations, in their fixed slot order.
    /// Whether the back key may close it.
    virtual bool IsCancelablePopUp() const { return true; }
    /// Called just before it closes; `ok` is true for confirmation.
    virtual void OnBeforePopUpClosed(bool ok) { (void)ok; }

    /// Registers with the first screen of the loaded scene and activates the
    /// pop-up's object. The screen keeps only a handle.
    void ShowPopUp();
    void OnPopUpOk();
    void OnPopUpCancel();

    /// The buttons of a pop-up call its operations by name.
    template <class T>
    static void Describe(engine::TypeBuilder<T>& type) {
        type.Field("destroyWhenClosed", &PopUpController::destroyWhenClosed)
            .Method("ShowPopUp", &PopUpController::ShowPopUp)
            .Method("OnPopUpOk", &PopUpController::OnPopUpOk)
            .Method("OnPopUpCancel", &PopUpController::OnPopUpCancel);
    }

private:
    friend class InterfaceScene;

    /// Deactivates (and maybe destroys) the object, then tells the screen it
    /// was last shown on, which drops its topmost entry; a pop-up that was never
    /// shown tells nobody.
    void ClosePopUp();

    engine::Handle<InterfaceScene> interfaceScene;
    bool destroyWhenClosed = true;
};
