#pragma once
// Registers "Animator" and "ParticleEffect" with engine::ComponentRegistry, for templates.
//
//   Animator        the controller, written inline (see animator_controller.h), or
//                   "controller": a resource path to a JSON file holding it ("Animations/Dice"),
//                   loaded once per run and shared
//   ParticleEffect  duration (1), loop, playOnAwake, updateUnscaled (false), maxParticles (500),
//                   rateOverTime (0), bursts [{"time", "count": n | [min, max]}], lifetime (1),
//                   startSpeed (100), startSize (20), startRotation, angularVelocity: each a number
//                   or [min, max]; startColor "#rrggbb[aa]" or [from, to]; direction (90: up),
//                   spread (0), shapeSize [w, h], gravity (a number pulls down, or [x, y]),
//                   colorOverLifetime [birth, death] colours, sprite (a sprite reference)
// Both also take "enabled" (bool).
namespace engine {

void RegisterAnimationComponents();

}  // namespace engine
