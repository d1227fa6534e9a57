/*
 * Turns the text of a particle description into a ParticleDescription, or throws FormatError at
 * the first setting it cannot use. parsePex loads the tree, wraps the root in a PexReader and asks
 * it for settings by element name; the reader writes into the fields of the result. An absent
 * optional element leaves its field alone, so most defaults live in ParticleDescription and not
 * here. The order of elements in the XML does not matter, because each lookup searches from the
 * first child.
 */
#include "engine/formats/PexParser.h"

#include "engine/formats/FormatError.h"
#include "engine/formats/XmlValues.h"

#include <strings.h>

#include <cmath>
#include <string>

namespace veltrino::engine {
namespace {

// Holds only a node handle into the pugixml document, so that document must outlive the reader.
class PexReader {
public:
    explicit PexReader(const pugi::xml_node& root) : root_(root) {}

    // Returns the first match among the direct children, so a repeated element has no effect; an
    // empty node, which tests false, means absent.
    [[nodiscard]] pugi::xml_node element(const char* name) const {
        for (const pugi::xml_node& child : root_.children()) {
            if (child.type() == pugi::node_element && strcasecmp(child.name(), name) == 0) return child;
        }
        return {};
    }

    // An absent element leaves `out` as it was, but one that is present must carry a usable
    // number: floatAttribute throws rather than keep the default.
    void value(const char* name, float& out) const {
        if (const pugi::xml_node node = element(name)) out = floatAttribute(node, "value", name);
    }

    void vector(const char* name, ParticleVector& out) const {
        if (const pugi::xml_node node = element(name)) {
            out = {floatAttribute(node, "x", name), floatAttribute(node, "y", name)};
        }
    }

    void color(const char* name, ParticleColor& out) const {
        if (const pugi::xml_node node = element(name)) {
            out = {floatAttribute(node, "red", name), floatAttribute(node, "green", name),
                   floatAttribute(node, "blue", name), floatAttribute(node, "alpha", name)};
        }
    }

    // Whole-number settings are written as "1" or "1.00" depending on the tool.
    [[nodiscard]] int wholeValue(const char* name, int fallback, bool required) const {
        const pugi::xml_node node = element(name);
        if (!node) {
            if (required) throw FormatError(std::string("particleEmitterConfig: <") + name + "> is missing");
            return fallback;
        }
        // Read as a float so that "1.00" gives 1; "1.5" also gets through here and fails the trunc
        // comparison below.
        const float number = floatAttribute(node, "value", name);
        // Both limits lie inside the range of a 32-bit int, which keeps the cast below from
        // overflowing.
        if (number < -2.0e9f || number > 2.0e9f || number != std::trunc(number)) {
            throw FormatError(std::string(name) + ": value is not a whole number");
        }
        return static_cast<int>(number);
    }

private:
    pugi::xml_node root_;
};

}  // namespace

ParticleDescription parsePex(std::string_view xml) {
    pugi::xml_document document;
    const PexReader pex(loadXmlRoot(document, xml, "particleEmitterConfig"));
    ParticleDescription d;

    if (const pugi::xml_node texture = pex.element("texture"))
        d.textureName = texture.attribute("name").value();

    const int type = pex.wholeValue("emitterType", 0, false);
    if (type != 0 && type != 1)
        throw FormatError("emitterType: " + std::to_string(type) + " is neither 0 nor 1");
    // The check has to come first: a cast alone would turn 2 into an EmitterType that matches no
    // enumerator.
    d.emitterType = static_cast<EmitterType>(type);

    d.maxParticles = pex.wholeValue("maxParticles", 0, true);
    if (d.maxParticles < 0 || d.maxParticles > kMaxParticlesLimit) {
        throw FormatError("maxParticles: " + std::to_string(d.maxParticles) + " is outside 0.." +
                          std::to_string(kMaxParticlesLimit));
    }
    // value() is silent about an absent element, so without this test a missing lifespan would be
    // reported as a wrong number.
    if (!pex.element("particleLifeSpan"))
        throw FormatError("particleEmitterConfig: <particleLifeSpan> is missing");
    pex.value("particleLifeSpan", d.lifespan);
    // emissionRate() divides by the lifespan, so 0 must not get through.
    if (!(d.lifespan > 0.f)) throw FormatError("particleLifeSpan: must be above 0");
    pex.value("particleLifespanVariance", d.lifespanVariance);
    pex.value("duration", d.duration);

    // Gravity and radial settings are both read whatever the emitter type, so a malformed number
    // fails the load even in a setting of the other type.
    pex.vector("sourcePosition", d.sourcePosition);
    pex.vector("sourcePositionVariance", d.sourcePositionVariance);
    pex.value("speed", d.speed);
    pex.value("speedVariance", d.speedVariance);
    pex.value("angle", d.angle);
    pex.value("angleVariance", d.angleVariance);
    pex.vector("gravity", d.gravity);
    pex.value("radialAcceleration", d.radialAcceleration);
    pex.value("radialAccelVariance", d.radialAccelerationVariance);
    pex.value("tangentialAcceleration", d.tangentialAcceleration);
    pex.value("tangentialAccelVariance", d.tangentialAccelerationVariance);

    pex.value("maxRadius", d.maxRadius);
    pex.value("maxRadiusVariance", d.maxRadiusVariance);
    pex.value("minRadius", d.minRadius);
    pex.value("minRadiusVariance", d.minRadiusVariance);
    pex.value("rotatePerSecond", d.rotatePerSecond);
    pex.value("rotatePerSecondVariance", d.rotatePerSecondVariance);

    pex.color("startColor", d.startColor);
    pex.color("startColorVariance", d.startColorVariance);
    pex.color("finishColor", d.finishColor);
    pex.color("finishColorVariance", d.finishColorVariance);
    pex.value("startParticleSize", d.startSize);
    pex.value("startParticleSizeVariance", d.startSizeVariance);
    pex.value("finishParticleSize", d.finishSize);
    pex.value("finishParticleSizeVariance", d.finishSizeVariance);
    pex.value("rotationStart", d.rotationStart);
    pex.value("rotationStartVariance", d.rotationStartVariance);
    pex.value("rotationEnd", d.rotationEnd);
    pex.value("rotationEndVariance", d.rotationEndVariance);

    // The defaults already in `d`, 770 and 771, serve as the fallbacks.
    d.blendFuncSource = pex.wholeValue("blendFuncSource", d.blendFuncSource, false);
    d.blendFuncDestination = pex.wholeValue("blendFuncDestination", d.blendFuncDestination, false);
    return d;
}

}  // namespace veltrino::engine
