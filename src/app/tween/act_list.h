#pragma once
// An action made of child actions. Children are added and removed only while the list is not
// playing; each child's finish callback is taken over by the list.
#include <vector>

#include "app/tween/act.h"

class ActList : public Act {
 public:
  ~ActList() override;

  void AddChildAct(const ActPtr& child);
  void AddChildAct(const std::vector<ActPtr>& children);
  void RemoveChildAct(const ActPtr& child);
  void RemoveChildAct(const std::vector<ActPtr>& children);

  // A child reported its end. Nothing in the plain list; the serial and parallel lists move on.
  virtual void OnChildActFinishCallBack(Act* child);

  bool IsPlaying() const { return m_playing; }
  const std::vector<ActPtr>& children() const { return m_childAct; }

 protected:
  bool Contains(const Act* child) const;
  // Hands the children's callbacks back (empty) and forgets them.
  void DropChildren();

  std::vector<ActPtr> m_childAct;
  bool m_playing = false;
};
