// The page of view as the build assembles it (tools/view: markup, style, our script and
// the three.js bundle), with two marks for what each page fills in: its title, and its
// data blocks.
#pragma once

extern const char* const kVeltranePageText;
