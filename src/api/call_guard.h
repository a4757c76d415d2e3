// Keeps AutoOrient calls from overlapping: the analysis state is one block.
// A call from another thread waits for the running call to return; a call
// made from inside a host callback of the running call is refused.
#ifndef PGORIENT_API_CALL_GUARD_H
#define PGORIENT_API_CALL_GUARD_H

namespace pgorient {

// False, without waiting, when the calling thread is already inside a call.
bool EnterOrientCall();
// Ends the call that a successful EnterOrientCall began.
void LeaveOrientCall();

// One call for the lifetime of the object. The call also ends when a host's
// exception unwinds through it, so that no later call is refused or kept
// waiting for one that is gone.
class OrientCallScope {
 public:
  OrientCallScope() : entered_(EnterOrientCall()) {}
  ~OrientCallScope() {
    if (entered_) LeaveOrientCall();
  }
  OrientCallScope(const OrientCallScope&) = delete;
  OrientCallScope& operator=(const OrientCallScope&) = delete;

  bool Entered() const { return entered_; }

 private:
  const bool entered_;
};

}  // namespace pgorient

#endif
