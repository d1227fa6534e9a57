/*
 * Times calls on their way to the inner backend and reports their outcome to the metrics, leaving
 * results and exceptions as they were.
 */
#include "server/remoting/MeteredBackend.h"

#include <chrono>

namespace veltrino::server {

namespace {

std::chrono::microseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace

std::optional<CallResult> MeteredBackend::callAtOnce(const CallContext& context, std::string_view method,
                                                     const std::vector<amf::Value>& args) {
    const auto start = std::chrono::steady_clock::now();
    auto result = inner_.callAtOnce(context, method, args);
    // An exception from the inner call passes through unrecorded, and time spent on a declined
    // attempt is not added to what call() records, since that starts its own clock.
    if (result) metrics_.record(method, CallOutcome::Result, since(start));
    return result;
}

CallResult MeteredBackend::call(const CallContext& context, std::string_view method,
                                const std::vector<amf::Value>& args) {
    const auto start = std::chrono::steady_clock::now();
    const auto took = [start] { return since(start); };
    try {
        CallResult result = inner_.call(context, method, args);
        metrics_.record(method, CallOutcome::Result, took());
        return result;
    } catch (const Fault& refused) {
        metrics_.record(method, CallOutcome::Fault, took(), refused.code());
        // Rethrows the same object, so the caller still sees the Fault with its code.
        throw;
    } catch (...) {
        metrics_.record(method, CallOutcome::Error, took());
        throw;
    }
}

}  // namespace veltrino::server
