#pragma once
// Runs its children one after another: a child starts only once the one before it reported its
// end, and the list reports its own end once, after the last child.
#include "app/tween/act_list.h"

class ActSerial : public ActList {
 public:
  // Starts the first child; an empty list ends at once. Nothing happens while already playing.
  void Play() override;
  // Stops the running child and those after it; the end is not reported.
  void Stop() override;
  void Finish() override;
  // Releases the list and every child and forgets the children.
  void Release() override;
  void OnChildActFinishCallBack(Act* child) override;

  size_t curIndex() const { return m_curIndex; }

 private:
  size_t m_curIndex = 0;
};
