// The embedded sample structure, in the JSON file format: a trolley of two reused axle
// sub-assemblies, each of two wheels, with bolts at two levels, representations,
// attributes and placements.
#pragma once

extern const char* const kVeltraneSample;
