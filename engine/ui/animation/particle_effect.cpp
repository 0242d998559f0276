/*
 * Emits, moves and draws particles frame by frame. OnUpdate hands the frame time to Simulate,
 * which lets Emission add new particles, then ages and moves them all and drops the expired ones;
 * Draw only reads the result. Emission cuts the frame at cycle ends and passes each stretch to
 * EmitFor, which fires bursts and turns the rate into whole particles. The place in the cycle is
 * kept between frames in cycleTime_, rateCarry_ and cycleStarted_, which Restart resets together.
 */
#include "engine/ui/animation/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"

namespace engine {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A range with equal ends takes no random draw, so it leaves the random sequence where it was.
float Pick(FloatRange range) { return range.min == range.max ? range.min : Random::Range(range.min, range.max); }

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

std::vector<ParticleEffect*> ParticleEffect::Effects(bool withChildren) {
  std::vector<ParticleEffect*> effects;
  if (withChildren) {
    GetNode()->GetComponentsInChildren(effects);
  } else {
    effects.push_back(this);
  }
  return effects;
}

void ParticleEffect::Play(bool withChildren) {
  for (ParticleEffect* effect : Effects(withChildren)) effect->Restart();
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
  for (ParticleEffect* effect : Effects(withChildren)) {
    effect->emitting_ = false;
    if (clear) effect->particles_.clear();
  }
}

void ParticleEffect::Restart() {
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  // Makes bursts at time 0 due again; without it they would fail the `burst.time > from` test in
  // the new run.
  cycleStarted_ = false;
}

void ParticleEffect::OnFirstFrame() {
  // Restart touches this effect alone, so effects below the node follow their own playOnAwake.
  if (settings.playOnAwake) Restart();
}

void ParticleEffect::OnUpdate() {
  Simulate(settings.updateUnscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleEffect::Emit(int count) {
  // Particles beyond the limit are dropped, not postponed: with 480 alive of 500, Emit(50) adds
  // 20. The max covers a limit lowered below the number alive.
  const int room = std::max(0, settings.maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = {Random::Range(-0.5f, 0.5f) * settings.shapeSize.x, Random::Range(-0.5f, 0.5f) * settings.shapeSize.y};
    // The spread is centred on the direction: direction 90 with spread 40 gives angles from 70 to
    // 110 degrees.
    const float angle = (settings.direction + Random::Range(-0.5f, 0.5f) * settings.spread) * kDegrees;
    const float speed = Pick(settings.startSpeed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // A lifetime of 0 is allowed; such a particle is removed at the end of the next Simulate, even
    // one of zero seconds.
    p.lifetime = std::max(0.0f, Pick(settings.lifetime));
    p.size = Pick(settings.startSize);
    p.rotation = Pick(settings.startRotation);
    p.angularVelocity = Pick(settings.angularVelocity);
    p.color = settings.startColorA == settings.startColorB
                  ? settings.startColorA
                  : Mix(settings.startColorA, settings.startColorB, Random::Value());
    particles_.push_back(p);
  }
}

// Emission due between two times of the current cycle: bursts whose time falls in (from, to]
// (and at the very start, bursts at 0), and the rate's share.
void ParticleEffect::EmitFor(float from, float to) {
  for (const ParticleBurst& burst : settings.bursts) {
    // Leaving out `from` and including `to` makes a burst on a frame boundary fire once: one at
    // 0.1 fires in the stretch 0 to 0.1 and not in 0.1 to 0.2.
    const bool due = (burst.time > from || (!cycleStarted_ && burst.time == from)) && burst.time <= to;
    if (due) Emit(burst.minCount == burst.maxCount ? burst.minCount : Random::Range(burst.minCount, burst.maxCount + 1));
  }
  cycleStarted_ = true;
  // The fraction is carried so that short frames do not lose it. At 25 per second, a stretch of
  // 0.1 s makes 2.5: 2 are emitted and 0.5 stays, and the next stretch reaches 3.
  rateCarry_ += settings.rateOverTime * (to - from);
  const int owed = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(owed);
  Emit(owed);
}

void ParticleEffect::Simulate(float seconds) {
  seconds = std::max(0.0f, seconds);
  Emission(seconds);
  // Particles born in this frame age with it: a burst at the cycle's start is a frame old after it.
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes before position, so gravity already shows in the same step: from rest,
    // gravity -10 over 0.1 s gives velocity -1 and a move of -0.1.
    p.velocity = p.velocity + settings.gravity * seconds;
    p.position = p.position + p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// With a looped cycle of 1 s at 0.9 and a frame of 0.3 s, this emits for 0.9 to 1, rewinds, emits
// for 0 to 0.2 and leaves cycleTime_ at 0.2.
void ParticleEffect::Emission(float seconds) {
  const float length = std::max(0.0f, settings.duration);
  float remaining = seconds;
  // Emit cycle by cycle, so a long frame still gives each looped cycle its bursts.
  while (emitting_) {
    const float end = std::min(cycleTime_ + remaining, length);
    EmitFor(cycleTime_, end);
    remaining -= end - cycleTime_;
    cycleTime_ = end;
    if (cycleTime_ < length) break;
    // A cycle without length would never use up the remaining time, so it ends after one pass even
    // when looped; its bursts at time 0 have fired by then.
    if (!settings.loop || length <= 0) {
      emitting_ = false;
      break;
    }
    cycleTime_ = 0;
    cycleStarted_ = false;
    // The frame ended exactly with the cycle, so the next cycle's bursts at time 0 wait for the
    // next frame.
    if (remaining <= 0) break;
  }
}
void ParticleEffect::Draw(Canvas2D& canvas, float alpha) const {
  if (particles_.empty()) return;
  const Affine world = GetNode()->LocalToWorld();
  for (const Particle& p : particles_) {
    const float life = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    Color tint = Multiply(p.color, Mix(settings.colorOverLifetimeFrom, settings.colorOverLifetimeTo, life));
    tint.a *= alpha;
    if (tint.a <= 0) continue;
    // Applied from right to left: the square, centred on its origin, spins about its own middle,
    // moves to its place and then follows the node.
    const Affine transform = world * Affine::Translate(p.position.x, p.position.y) * Affine::RotateDegrees(p.rotation);
    const Rect rect{-p.size / 2, -p.size / 2, p.size, p.size};
    if (settings.sprite) {
      canvas.DrawSprite(*settings.sprite, transform, rect, tint);
    } else {
      canvas.FillRect(transform, rect, tint);
    }
  }
}

}  // namespace engine
