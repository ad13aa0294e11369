#pragma once
// 2D physics on Box2D: the world, rigidbodies, colliders, contacts, layers and materials.

#include "platform/BoxCollider2D.h"
#include "platform/CircleCollider2D.h"
#include "platform/Collider2D.h"
#include "platform/Collision2D.h"
#include "platform/LayerMask.h"
#include "platform/PhysicsMaterial2D.h"
#include "platform/PhysicsWorld.h"
#include "platform/PolygonCollider2D.h"
#include "platform/Rigidbody2D.h"
