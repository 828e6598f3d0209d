// The STEP texts that the STEP tests make and read: a file's whole text, and an assembly
// as large as wanted. Stateless.
#pragma once

#include <filesystem>
#include <string>

// The bytes of file.
std::string ReadAll(const std::filesystem::path& file);

// An assembly that uses one part a given number of times, each usage placed by its own
// transformation: a file as large as wanted, of the shape that large exports have, with
// the instances that the placements are made of (points, axis placements) written before
// what refers to them, as many exporters do.
std::string FlatAssembly(int usages);
