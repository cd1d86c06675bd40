// ImageMagick's limits for the benchmarks. Debian's policy holds every process to 256 MiB of pixel
// memory, so a page-sized picture goes to a disk cache and the peer would be timed on the disk;
// the benchmark program gives ImageMagick (and libvips's ImageMagick loader) a policy of its own
// with the limits a page needs, before either starts.
#pragma once

namespace tavu::bench {

// Writes the policy into the program's private temporary folder and points ImageMagick at it.
void InstallMagickPolicy();

}  // namespace tavu::bench
