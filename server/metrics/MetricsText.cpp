/*
 * Builds the page's text by appending to one string, line by line. A histogram goes through
 * sample, once per bucket and then for its sum and count, so labels and numbers are formatted in
 * one place. Callers keep the order of the format by calling family before the samples.
 */
#include "server/metrics/MetricsText.h"

#include <cmath>
#include <cstdio>

namespace veltrino::server {
namespace {

void appendNumber(std::string& out, double value) {
    if (std::isinf(value)) {
        out += value > 0 ? "+Inf" : "-Inf";
        return;
    }
    char buffer[32];
    // Fifteen digits hide the rounding of binary fractions, so 500 * 1e-6 prints as 0.0005; the
    // longest result, about 22 characters, fits the buffer.
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    out.append(buffer, static_cast<std::size_t>(length));
}

void appendEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

void MetricsText::family(std::string_view name, std::string_view type, std::string_view help) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void MetricsText::sample(std::string_view name, const MetricLabels& labels, double value) {
    text_.append(name);
    if (!labels.empty()) {
        text_.push_back('{');
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i != 0) text_.push_back(',');
            text_.append(labels[i].first).append("=\"");
            appendEscaped(text_, labels[i].second);
            text_.push_back('"');
        }
        text_.push_back('}');
    }
    text_.push_back(' ');
    appendNumber(text_, value);
    text_.push_back('\n');
}

void MetricsText::histogram(std::string_view name, const MetricLabels& labels, const Histogram& histogram) {
    // One snapshot feeds all the lines, so _count equals the +Inf bucket even while other threads
    // observe.
    const Histogram::Snapshot shot = histogram.snapshot();
    const std::string base(name);
    MetricLabels withBound = labels;
    withBound.emplace_back("le", "");
    for (std::size_t i = 0; i < shot.cumulative.size(); ++i) {
        std::string bound;
        if (i < histogram.bounds().size()) {
            appendNumber(bound, static_cast<double>(histogram.bounds()[i]) * histogram.scale());
        } else {
            bound = "+Inf";
        }
        // The label holds a view of bound, which lives until the end of this pass, so sample must
        // run before then.
        withBound.back().second = bound;
        sample(base + "_bucket", withBound, static_cast<double>(shot.cumulative[i]));
    }
    sample(base + "_sum", labels, static_cast<double>(shot.sum) * histogram.scale());
    sample(base + "_count", labels, static_cast<double>(shot.cumulative.back()));
}

}  // namespace veltrino::server
