/*
 * Sends one command through a real dispatcher and gathers its answers and faults for the test to
 * check. Answers land in shared storage, a promise signals the first, and waiting on that yields
 * the answer.
 */
#include "support/command_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace nex::testing {

CommandAnswer SentCommand::wait() const {
    if (first_answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "no answer within 10 s";
        return {false, "no answer"};
    }
    EXPECT_EQ(answers->size(), 1u) << "a request must be answered exactly once";
    return answers->front();
}

SentCommand CommandHarness::send(const std::string& name, Json args) {
    // Held by shared pointers because the responder may run after this function has returned.
    auto answers = std::make_shared<std::vector<CommandAnswer>>();
    auto first = std::make_shared<std::promise<void>>();
    auto mutex = std::make_shared<std::mutex>();
    shell::Responder responder([answers, first, mutex](bool ok, Json value) {
        std::lock_guard lock(*mutex);
        answers->push_back({ok, std::move(value)});
        // A second set_value on the promise would throw; extra answers are still stored, so wait()
        // can count them.
        if (answers->size() == 1) first->set_value();
    });
    SentCommand sent{answers, first->get_future().share(), false};
    auto on_fault = [this](const std::string& line) {
        std::lock_guard lock(faults_mutex_);
        faults_.push_back(line);
    };
    Dispatcher(CommandServices{state_, shell_, platform_, executables_}, runtime_, on_fault)
        .dispatch({name, std::move(args), std::string(shell::kMainWindow), responder});
    sent.answered_before_return = responder.answered();
    return sent;
}

std::vector<std::string> CommandHarness::faults() const {
    std::lock_guard lock(faults_mutex_);
    return faults_;
}

// A refused command fails the test here, yet its error is still returned and the test goes on.
Json CommandHarness::value(const std::string& name, Json args) {
    auto got = answer(name, std::move(args));
    EXPECT_TRUE(got.ok) << name << ": " << got.value.dump();
    return got.value;
}

}  // namespace nex::testing
