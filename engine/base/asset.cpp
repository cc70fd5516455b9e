/*
 * Numbers new engine objects downwards from -2 with an atomic counter.
 */
#include "engine/base/asset.h"

#include <atomic>

namespace Engine {
namespace {

constinit std::atomic<int> lastId = 1;

}  // namespace

EngineObject::EngineObject() : id_(-++lastId) {}

}  // namespace Engine
