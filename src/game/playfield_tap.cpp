/*
 * Runs the authored handler on a press, and takes the press even when none is set.
 */
#include "game/playfield_tap.h"

bool PlayfieldTap::OnPointerDown(engine::PointerEvent&) {
    if (onPress.IsSet()) onPress.Invoke();
    return true;
}
