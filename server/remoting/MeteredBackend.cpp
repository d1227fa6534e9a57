/*
 * Times each backend call and records it as a result, a refusal or an error, then hands the result
 * or exception on unchanged.
 */
#include "server/remoting/MeteredBackend.h"

#include <chrono>

namespace veltrino::server {

CallResult MeteredBackend::call(const CallContext& context, std::string_view method,
                                const std::vector<amf::Value>& args) {
    // The steady clock keeps the measured time right when the system clock is set.
    const auto start = std::chrono::steady_clock::now();
    const auto took = [start] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                     start);
    };
    try {
        CallResult result = inner_.call(context, method, args);
        metrics_.record(method, CallOutcome::Result, took());
        return result;
    } catch (const Fault& refused) {
        // Must stand before the catch-all, or refusals would be counted as errors without their
        // code.
        metrics_.record(method, CallOutcome::Fault, took(), refused.code());
        throw;
    } catch (...) {
        metrics_.record(method, CallOutcome::Error, took());
        throw;
    }
}

}  // namespace veltrino::server
