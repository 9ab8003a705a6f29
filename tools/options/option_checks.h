// The checks of the values that the render's options take, each answering empty for a value it
// takes and otherwise the problem in the user's words; and options of a few choices.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

std::string timelineProblem(const std::string& text, bool semitones);
std::string durationProblem(const std::string& text);
// Of a file's name: the input's, and an output's, which may not look like an option either.
std::string nameProblem(const std::string& text);
std::string optionNameProblem(const std::string& text);
std::string plotProblem(const std::string& text);

CLI::Option* addChoice(CLI::App& app, const std::string& name, std::string& target,
                       const std::vector<std::string>& choices, const std::string& help);
// The position of a choice that has passed the option's check.
int32_t positionOf(const std::string& choice, const std::vector<std::string>& choices);
