// A development aid of level scenes: holds a number to watch while tuning a
// level, and draws nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

class ValueDisplay : public engine::Component {
public:
    float Value = 0;
    static void Describe(engine::TypeBuilder<ValueDisplay>& type) { type.Field("Value", &ValueDisplay::Value); }
};
