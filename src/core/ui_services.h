#pragma once
// What every screen and rule shows or plays through the app shell, in one place: texts by
// language key, fly tips, sound effects and the shared message boxes. Sounds and the one-button
// notice go through `GameManager::hooks` when a hook is set (a front-end's own box, a test that
// listens); without one the shell's shared services are used, so a game brought up without any
// wiring still sounds and shows its notices.
//
//   UIServices::PlaySound("pick");
//   UIServices::ShowTip(UIServices::Text("tip_bag_full"));
//   UIServices::Ask(text, "btn_ok", "btn_cancel", [] { ... }, nullptr);
#include <functional>
#include <string>

namespace UIServices {

// The text of `key` in the player's language.
std::string Text(const std::string& key);
// The text of `key`, or `fallback` while the language files lack it.
std::string TextOr(const std::string& key, const std::string& fallback);
// A floating tip; an empty text shows nothing.
void ShowTip(const std::string& tip, float seconds = 1.0f);
// A sound effect by name ("door", "door_closed", "pick", ...).
void PlaySound(const std::string& name);
// A one-button notice (content and button label).
void ShowMessageOneBtn(const std::string& content, const std::string& buttonText);
// The shared two-button question; the buttons are labelled with the texts of the two keys.
void Ask(const std::string& content, const std::string& okKey, const std::string& cancelKey,
         std::function<void()> onOk, std::function<void()> onCancel);

}  // namespace UIServices
