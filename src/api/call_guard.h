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

}  // namespace pgorient

#endif
