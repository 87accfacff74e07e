// A text listing of the UI as it stands, for `corsavo --dump-ui` and tests.
#pragma once

#include <string>

namespace engine {

class World;

/// One line per active and enabled event system, then one per active and
/// enabled UI element under the enabled canvases of the loaded scenes, depth
/// first in hierarchy order, each "Kind Path[ detail]":
///   EventSystem EventSystem
///   Canvas Menu order=0
///   Image Menu/Panel
///   Text Menu/Panel/Title "Hello"          (as shown, without markup; then
///                                          " overflows" when it is cut to its box)
///   Button Menu/Panel/Play interactable    (or "not interactable")
///   Toggle Menu/Panel/Sound on             (or "off"; " not interactable" when so)
///   ScrollView Menu/List position=0.50
///   ToggleGroup Menu/Panel, VerticalLayoutGroup Menu/List/Content
/// Every line ends with '\n'.
std::string DumpUi(World& world);

}  // namespace engine
