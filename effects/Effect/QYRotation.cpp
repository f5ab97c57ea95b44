/*
 * Turns the object each frame by rotationValue times the elapsed game time, in either space.
 */
#include "effects/Effect/QYRotation.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

void QYRotation::Awake() { localRotation = GetTransform()->LocalRotation(); }

void QYRotation::Update() { GetTransform()->Rotate(rotationValue * engine::Time::DeltaTime(), !worldSpace); }
