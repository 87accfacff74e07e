// Marks the first scene of an app, the one that holds the application object.
// It has no fields and no behaviour; tools and tests look for it.
#pragma once

#include "engine/core/component.h"

class ZorvikFirstSceneChecker : public engine::Component {};
