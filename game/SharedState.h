#pragma once
// The game's process-wide state in one list: the shared instances and flags its components
// keep as statics, the installed services, the message center, the pools and the tables.
// resetSharedState() puts all of it back as it was when the process started. The runner calls
// it before its run and the test main before and after every test, so nothing else resets
// any of it by hand. A new static belongs in this function.
namespace Sylvark {

void resetSharedState();

} // namespace Sylvark
