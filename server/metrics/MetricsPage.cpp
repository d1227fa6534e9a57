/*
 * Runs the parts in the order added, all into one text.
 */
#include "server/metrics/MetricsPage.h"

namespace veltrino::server {

std::string MetricsPage::render() const {
    MetricsText text;
    for (const Part& part : parts_) part(text);
    return text.text();
}

}  // namespace veltrino::server
