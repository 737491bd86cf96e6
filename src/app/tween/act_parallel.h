#pragma once
// Starts all its children at once and reports its own end once every child has reported its end.
#include <cstdint>
#include <vector>

#include "app/tween/act_list.h"

class ActParallel : public ActList {
 public:
  // Starts every child in list order. Stopped children start again too.
  void Play() override;
  // Stops every child that has not ended yet; the end is not reported.
  void Stop() override;
  void Finish() override;
  void Release() override;
  // Counts each child once, however often it reports.
  void OnChildActFinishCallBack(Act* child) override;

  const std::vector<Act*>& finishedChildren() const { return m_finishChildAct; }

 private:
  bool HasFinished(const Act* child) const;

  std::vector<Act*> m_finishChildAct;
  uint64_t m_generation = 0;  // moves on with every Play, so a restart from a callback is seen
};
