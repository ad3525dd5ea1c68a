#pragma once

// For tests of what runs on threads and devices of its own: a bounded wait, environment settings
// for one test, and what the process writes to stderr meanwhile.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The device runs on threads of its own: the test waits for what it does, with a bound that only
// a broken output reaches.
inline bool eventually(const std::function<bool()>& done) {
    constexpr std::chrono::milliseconds Step{10};
    for (std::chrono::milliseconds waited{0}; waited < std::chrono::seconds(10); waited += Step) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(Step);
    }
    return done();
}

// Environment variables for one test, put back as they were afterwards.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::vector<std::pair<std::string, std::string>> settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, old] : saved_) {
            if (old) {
                setenv(name.c_str(), old->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// What the process writes to stderr meanwhile, SDL's and ALSA's libraries included.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::string& path) : path_(path), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~CapturedStderr() { restore(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::vector<std::string> lines() {
        restore();
        std::ifstream in(path_);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    std::string path_;
    int saved_;
};
