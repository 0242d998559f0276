#pragma once
// A particle effect (celebration confetti): particles emitted in bursts and at a steady rate from a
// box around the node, flying in a cone, pulled by gravity, spinning, tinted between two colours
// and faded over their lifetime. Particles live in the node's local space, so they move with it.
// Drawn with the sprite, or as filled squares without one. Random draws use engine::Random.
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into each emission cycle
  int minCount = 0, maxCount = 0;
};

struct ParticleSettings {
  float duration = 1;        // one emission cycle
  bool loop = false;         // cycles repeat until Stop
  bool playOnAwake = false;  // starts on its first frame
  bool updateUnscaled = false;
  int maxParticles = 500;
  float rateOverTime = 0;    // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  FloatRange lifetime{1, 1};
  FloatRange startSpeed{100, 100};  // units per second
  FloatRange startSize{20, 20};
  FloatRange startRotation{0, 0};   // degrees
  FloatRange angularVelocity{0, 0}; // degrees per second
  Color startColorA{}, startColorB{};  // each particle picks a colour between the two
  float direction = 90;  // degrees, counter-clockwise from +x: 90 is up
  float spread = 0;      // full cone angle in degrees
  Vec2 shapeSize{};      // emission box around the node's pivot
  Vec2 gravity{0, 0};    // units per second squared
  Color colorOverLifetimeFrom{}, colorOverLifetimeTo{};  // multiplies the colour from birth to death
  SpritePtr sprite;
};

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;
  float angularVelocity = 0;
  Color color;
};

class ParticleEffect : public Component, public Drawable {
 public:
  ParticleSettings settings;

  // Starts a new emission cycle (a playing effect starts over; live particles stay). With
  // `withChildren`, the effects below this node play too.
  void Play(bool withChildren = true);
  // Stops emitting; live particles fly on unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Emits `count` particles now (bounded by maxParticles).
  void Emit(int count);
  // One frame of `seconds`.
  void Simulate(float seconds);

  void Draw(Canvas2D& canvas, float alpha) const override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  // This effect, and with `withChildren` every effect below its node too.
  std::vector<ParticleEffect*> Effects(bool withChildren);
  void Restart();
  void Emission(float seconds);
  void EmitFor(float from, float to);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;  // fractional particles owed by the rate
  bool cycleStarted_ = false;
};

}  // namespace engine
