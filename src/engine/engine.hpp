#pragma once
// Everything of the engine a game file usually needs, in one include.

#include "engine/animator.hpp"
#include "engine/audio_source.hpp"
#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/effects.hpp"
#include "engine/game_object_pool.hpp"
#include "engine/input.hpp"
#include "engine/recycling_list.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/services.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
