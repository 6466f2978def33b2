#pragma once

// How long a save keeps trying what another program may be in the way of for a moment. Stated once
// for every platform, so that the saves on each give up alike.

namespace platform::retries {

// A temporary file's name that another file has already (another copy of the program saving at
// the same moment): another name is tried, this many names in all.
inline constexpr int temporary_name_tries = 100;

// The old file held open by another program, which Windows will not replace meanwhile (another
// copy finishing its own save, a reader copying it): the move is tried this many times, this many
// milliseconds apart, about a second in all.
inline constexpr int held_file_tries = 50;
inline constexpr unsigned held_file_wait_ms = 20;

} // namespace platform::retries
