// Showing and closing a pop-up.
#include "shell/pop_up_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shell/interface_scene.h"

void PopUpController::ShowPopUp() {
    InterfaceScene* screen = GetWorld().FindFirst<InterfaceScene>();
    interfaceScene = screen;
    if (screen != nullptr) {
        screen->RegisterPopUp(*this);
    } else {
        engine::Log::Warning("PopUpController: " + Object().Path() + " is shown with no screen to register with");
    }
    Object().SetActive(true);
}

void PopUpController::OnPopUpOk() {
    OnBeforePopUpClosed(true);
    ClosePopUp();
}

void PopUpController::OnPopUpCancel() {
    OnBeforePopUpClosed(false);
    ClosePopUp();
}

void PopUpController::ClosePopUp() {
    Object().SetActive(false);
    // Reported before the destroy, which empties this pop-up's own handle at
    // once: the screen drops only entries of pop-ups that are gone already.
    if (InterfaceScene* screen = interfaceScene.Get()) screen->OnPopUpClosed();
    // Reported once: closing again before the next ShowPopUp must not take
    // another pop-up's entry off the stack.
    interfaceScene.Reset();
    if (destroyWhenClosed) GetWorld().Destroy(Object());
}
