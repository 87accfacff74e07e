/*
 * Swaps the list in `hide` with the pop-up; an empty handle is skipped.
 */
#include "widgets/gallery_panel.h"

void GalleryPanel::Open() {
    if (engine::SceneObject* list = hide.Get()) list->SetActive(false);
    ShowPopUp();
}

void GalleryPanel::OnBeforePopUpClosed(bool ok) {
    (void)ok;
    if (engine::SceneObject* list = hide.Get()) list->SetActive(true);
}
