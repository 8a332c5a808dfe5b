/*
 * Keeps a list of ground ripples: add appends one at alpha 0.3, update fades, grows and prunes
 * them, and draw renders each as a blue additive square.
 */
#include "engine/effects/ripple_list.h"

#include <algorithm>

namespace {

constexpr float START_ALPHA = 0.3f;
constexpr float NOMINAL_FPS = 60.0f;

void draw_ripple(const RippleEntry& ripple) {
  const float h = ripple.size / 2.0f;
  const float x = ripple.position.x;
  const float y = ripple.position.y;
  const float z = ripple.position.z;
  // Saving the enable bits restores texture, blend, alpha test, lighting and fog; the colour and
  // the blend function stay changed.
  glPushAttrib(GL_ENABLE_BIT);
  glColor4f(0.0f, 0.0f, 1.0f, ripple.alpha);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ripple.texture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  // The corners vary in x and z at the ripple's y, so the square lies flat on the ground.
  glVertex3f(x - h, y, z - h);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(x - h, y, z + h);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(x + h, y, z + h);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(x + h, y, z - h);
  glEnd();
  glPopAttrib();
}

}  // namespace

void RippleList::add(GLuint texture, float x, float y, float z, float size, float growth, float fade) {
  RippleEntry ripple;
  ripple.position = Vector3(x, y, z);
  ripple.size = size;
  ripple.growth = growth;
  ripple.alpha = START_ALPHA;
  ripple.fade = fade;
  ripple.texture = texture;
  entries.push_back(ripple);
}

// The fade is scaled by fps x fade / 60: the loss per update grows with the
// frame rate, which the game's ripples are tuned for.
void RippleList::update(float fps) {
  for (RippleEntry& ripple : entries) {
    // Example: fade 0.01 at 60 fps costs 0.01 per update, so alpha 0.3 lasts about 30 updates.
    ripple.alpha -= fps * ripple.fade / NOMINAL_FPS;
    ripple.size += ripple.growth;
  }
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const RippleEntry& ripple) { return ripple.alpha < 0.0f; }),
      entries.end());
}

void RippleList::draw() {
  for (const RippleEntry& ripple : entries) draw_ripple(ripple);
}
