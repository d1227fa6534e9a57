/*
 * Feeds particle emitter XML to parsePex and checks the ParticleDescription it returns or the
 * FormatError it throws. One full gravity document and one sparse radial document pin how values
 * are read, which spellings are accepted and what is filled in when an element is left out. Broken
 * documents sit in a table that goes through expectEachRefused, where the error text must contain
 * the part named beside the input. The tests share no mutable state, so their order does not
 * matter.
 */
#include "engine/formats/FormatError.h"
#include "engine/formats/PexParser.h"
#include "tests/engine/formats/ExpectFormatError.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrino::engine {
namespace {

// Element case varies between tools; both spellings appear here on purpose.
constexpr const char* kGlow = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="buttonGlowPex.png"/>
  <sourcePosition x="300.00" y="300.00"/>
  <sourcePositionVariance x="7.00" y="-2.50"/>
  <speed value="60.00"/>
  <speedVariance value="5.00"/>
  <particleLifeSpan value="0.8000"/>
  <particleLifespanVariance value="0.2000"/>
  <angle value="270.00"/>
  <angleVariance value="360.00"/>
  <gravity x="0.00" y="-40.00"/>
  <radialAcceleration value="1.00"/>
  <tangentialAcceleration value="2.00"/>
  <radialAccelVariance value="3.00"/>
  <tangentialAccelVariance value="4.00"/>
  <startColor red="0.00" green="0.65" blue="1.00" alpha="1.00"/>
  <startColorVariance red="0.10" green="0.00" blue="0.00" alpha="0.00"/>
  <finishColor red="0.00" green="0.10" blue="0.50" alpha="0.00"/>
  <finishColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.00"/>
  <maxParticles value="40"/>
  <startParticleSize value="70.00"/>
  <startParticleSizeVariance value="10.00"/>
  <finishParticleSize value="20.00"/>
  <FinishParticleSizeVariance value="5.00"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <maxRadius value="100.00"/>
  <maxRadiusVariance value="0.00"/>
  <minRadius value="0.00"/>
  <rotatePerSecond value="0.00"/>
  <rotatePerSecondVariance value="0.00"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0.00"/>
  <rotationStartVariance value="0.00"/>
  <rotationEnd value="90.00"/>
  <rotationEndVariance value="0.00"/>
</particleEmitterConfig>)";

TEST(PexParser, ReadsAGravityEmitter) {
    const ParticleDescription d = parsePex(kGlow);
    EXPECT_EQ(d.textureName, "buttonGlowPex.png");
    EXPECT_EQ(d.emitterType, EmitterType::Gravity);
    // A variance keeps its sign: y="-2.50" must arrive as -2.5 and not as its absolute value.
    EXPECT_EQ(d.sourcePositionVariance, (ParticleVector{7.f, -2.5f}));
    EXPECT_FLOAT_EQ(d.speed, 60.f);
    // The document writes particleLifeSpan but particleLifespanVariance, so this line and the next
    // pass only if element names are matched without regard to case.
    EXPECT_FLOAT_EQ(d.lifespan, 0.8f);
    EXPECT_FLOAT_EQ(d.lifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(d.angle, 270.f);
    EXPECT_EQ(d.gravity, (ParticleVector{0.f, -40.f}));
    // The document shortens these two names to radialAccelVariance and tangentialAccelVariance.
    // All four acceleration values differ, so a mix-up between them would show.
    EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 3.f);
    EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 4.f);
    EXPECT_EQ(d.startColor, (ParticleColor{0.f, 0.65f, 1.f, 1.f}));
    EXPECT_EQ(d.finishColor, (ParticleColor{0.f, 0.1f, 0.5f, 0.f}));
    EXPECT_EQ(d.maxParticles, 40);
    // This value comes from the element spelled with a capital F, FinishParticleSizeVariance.
    EXPECT_FLOAT_EQ(d.finishSizeVariance, 5.f);
    EXPECT_FLOAT_EQ(d.duration, -1.f);
    EXPECT_FLOAT_EQ(d.rotationEnd, 90.f);
    EXPECT_TRUE(d.additive());
    // The rate is maxParticles divided by lifespan, here about 50 per second. The expected value
    // widens 0.8f instead of writing 0.8, because 0.8f is slightly above 0.8 and the quotient
    // would then differ from 50 by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(d.emissionRate(), 40 / static_cast<double>(0.8f));
}

TEST(PexParser, ReadsARadialEmitterAndDefaultsWhatIsLeftOut) {
    // Besides the radial values this input holds two traps: the emitter type is written "1.000"
    // and must still count as the whole number 1, and an unknown element with a non-numeric value
    // must be skipped without an error.
    const ParticleDescription d = parsePex(R"(<particleEmitterConfig>
        <emitterType value="1.000"/>
        <maxParticles value="12"/>
        <particleLifeSpan value="2"/>
        <maxRadius value="80"/> <minRadius value="10"/> <minRadiusVariance value="2"/>
        <rotatePerSecond value="-90"/> <rotatePerSecondVariance value="15"/>
        <blendFuncDestination value="771"/>
        <someOtherToolsSetting value="whatever"/>
      </particleEmitterConfig>)");
    EXPECT_EQ(d.emitterType, EmitterType::Radial);
    EXPECT_FLOAT_EQ(d.maxRadius, 80.f);
    EXPECT_FLOAT_EQ(d.minRadius, 10.f);
    EXPECT_FLOAT_EQ(d.minRadiusVariance, 2.f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, -90.f);
    EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 15.f);
    EXPECT_FALSE(d.additive());
    // An absent duration falls back to -1, the value kGlow spells out. That differs from a
    // duration element without its value attribute, which the table below expects to be refused.
    EXPECT_FLOAT_EQ(d.duration, -1.f);
    EXPECT_EQ(d.startColor, ParticleColor{});
    EXPECT_TRUE(d.textureName.empty());
}

TEST(PexParser, MalformedInputGivesAClearError) {
    // These two elements are all a config must contain. A case that appends one more element to
    // them can therefore fail only because of that element.
    const std::string minimal = R"(<maxParticles value="10"/><particleLifeSpan value="1"/>)";
    const auto config = [](const std::string& body) {
        return "<particleEmitterConfig>" + body + "</particleEmitterConfig>";
    };
    // The truncated case keeps 40 characters: 23 for the root tag and 17 more, which ends the text
    // inside an attribute name at "<maxParticles val". The number cases separate the checks from
    // each other: 1e9 has to be read as a number before it can be out of range, 2.5 is in range
    // but not whole, and inf and nan are refused for not being finite.
    const testing::RefusedInput cases[] = {
        {"empty", "", "not well-formed"},
        {"truncated", config(minimal).substr(0, 40), "not well-formed"},
        {"wrong root", "<TextureAtlas/>", "expected a <particleEmitterConfig>"},
        {"no maxParticles", config(R"(<particleLifeSpan value="1"/>)"), "<maxParticles> is missing"},
        {"no lifespan", config(R"(<maxParticles value="10"/>)"), "<particleLifeSpan> is missing"},
        {"zero lifespan", config(R"(<maxParticles value="10"/><particleLifeSpan value="0"/>)"), "above 0"},
        {"negative maxParticles", config(R"(<maxParticles value="-1"/><particleLifeSpan value="1"/>)"),
         "outside 0..10000"},
        {"huge maxParticles", config(R"(<maxParticles value="1e9"/><particleLifeSpan value="1"/>)"),
         "outside 0..10000"},
        {"fractional maxParticles", config(R"(<maxParticles value="2.5"/><particleLifeSpan value="1"/>)"),
         "not a whole number"},
        {"word for a number", config(minimal + R"(<speed value="fast"/>)"), "speed: attribute \"value\""},
        {"not finite", config(minimal + R"(<speed value="inf"/>)"), "not a finite number"},
        {"nan", config(minimal + R"(<angle value="nan"/>)"), "not a finite number"},
        {"value missing", config(minimal + R"(<duration/>)"), "duration: attribute \"value\" is missing"},
        {"colour missing alpha", config(minimal + R"(<startColor red="1" green="1" blue="1"/>)"),
         "startColor: attribute \"alpha\" is missing"},
        {"vector missing y", config(minimal + R"(<gravity x="1"/>)"), "gravity: attribute \"y\""},
        {"unknown emitter", config(minimal + R"(<emitterType value="2"/>)"), "neither 0 nor 1"},
    };
    // The helper uses non-fatal checks, so one wrongly accepted input does not hide the cases
    // after it. An exception of another type than FormatError is not caught there and fails the
    // test.
    testing::expectEachRefused(cases, [](const std::string& text) { return parsePex(text); });
}

}  // namespace
}  // namespace veltrino::engine
