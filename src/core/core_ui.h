#pragma once
// What the core rules show or play through the app shell: fly tips, sound effects and the
// one-button notice box. A hook set in `GameManager::hooks` takes precedence (a front-end's own
// box, or a test that listens); without one the shell's shared services are used, so a game
// brought up without any wiring still sounds and shows its notices.
#include <string>

namespace core {

// Floating tip; empty texts show nothing.
void ShowTip(const std::string& tip, float seconds);
// A sound effect by name ("door", "door_closed", "pick", ...).
void PlaySound(const std::string& name);
// A one-button notice (content and button label).
void ShowMessageOneBtn(const std::string& content, const std::string& buttonText);

}  // namespace core
