#pragma once
// Without a sound card, ALSA prints a dozen lines of its own to stderr
// ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", ...) when
// SDL probes it, before our one-line warning. This silences ALSA's error
// handler in the process; SDL's own error text still says what failed.
namespace cvx {

// Safe to call any number of times, from the thread that starts audio;
// does nothing where ALSA is not installed.
void SilenceAlsaErrors();

}  // namespace cvx
