// Shared pieces of the text catalogue's tests: a headless world whose first
// object carries an application object with a small text layer of its own,
// a settable consent record, and scopes that put the process-wide catalogue
// and consent source back after each test.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "shell/shell_components.h"
#include "shell/shell_test_app.h"
#include "texts/consent_source.h"
#include "texts/text_catalogue.h"
#include "texts/text_provider.h"
#include "texts/texts_components.h"

/// An app whose own texts are authored by the test; "" for every other id.
class TextsTestApp : public ShellTestApp {
public:
    static TextsTestApp* Instance() { return dynamic_cast<TextsTestApp*>(ZorvikApp::Instance()); }

    std::string GetAppText(const std::string& id) const override {
        ++appTextCalls;
        auto it = texts.find(id);
        return it == texts.end() ? "" : it->second;
    }
    static void Describe(engine::TypeBuilder<TextsTestApp>& type) { ZorvikApp::Describe(type); }

    std::map<std::string, std::string> texts{{"AppName", "Testapp"}};
    mutable int appTextCalls = 0;
};

/// A consent record whose answers the test sets.
class FakeConsent : public ConsentSource {
public:
    GdprStatus GetGdprStatus() const override { return status; }
    std::optional<LocalDateTime> GetGdprDate() const override { return date; }
    bool AllowChangeConsent() const override { return allowChange; }

    GdprStatus status = GdprStatus::Unknown;
    std::optional<LocalDateTime> date;
    bool allowChange = false;
};

/// Makes `source` the consent source for the scope; the default comes back after.
class ConsentScope {
public:
    explicit ConsentScope(const ConsentSource& source) { ConsentSource::SetCurrent(&source); }
    ~ConsentScope() { ConsentSource::SetCurrent(nullptr); }
    ConsentScope(const ConsentScope&) = delete;
    ConsentScope& operator=(const ConsentScope&) = delete;
};

/// Uses `catalogue` (nullptr: the shipped one, read again) for the scope; the
/// next lookup after it reads the shipped one again.
class CatalogueScope {
public:
    explicit CatalogueScope(std::shared_ptr<const TextCatalogue> catalogue = nullptr) {
        TextProvider::UseCatalogue(std::move(catalogue));
    }
    ~CatalogueScope() { TextProvider::UseCatalogue(nullptr); }
    CatalogueScope(const CatalogueScope&) = delete;
    CatalogueScope& operator=(const CatalogueScope&) = delete;
};

/// A catalogue from JSON text that must read without a fault.
inline std::shared_ptr<const TextCatalogue> CatalogueFrom(const nlohmann::json& data) {
    TextCatalogue::LoadResult result =
        TextCatalogue::Parse(data.dump(), "texts/test.json", TextCatalogue::Syntax::Templates);
    for (const auto& e : result.errors) ADD_FAILURE() << e.what();
    return result.catalogue;
}

/// A world whose first scene holds a TextsTestApp, started, with the given language.
class TextsWorld {
public:
    /// `appFields` are authored on the app, such as {"supportsAds": true}.
    explicit TextsWorld(ZorvikLanguage language = ZorvikLanguage::English, engine::World::Config config = {},
                        nlohmann::json appFields = nlohmann::json::object())
        : world(std::move(config)) {
        engine::RegisterEngineComponents(world.Registry());
        RegisterShellComponents(world.Registry());
        RegisterTextsComponents(world.Registry());
        world.Registry().Add<TextsTestApp>("TextsTestApp");
        world.GetHost().SetVersion("2.4.1");
        nlohmann::json app = {{"type", "TextsTestApp"}};
        app.update(appFields);
        nlohmann::json appObject = {{"name", "App"}, {"components", nlohmann::json::array({app})}};
        Load({{"objects", nlohmann::json::array({appObject})}});
        world.Step(FRAME);  // the app's first-time initialisation
        SetLanguage(language);
    }

    void Load(const nlohmann::json& scene) {
        auto error = world.LoadSceneFromJson("Texts", scene, "scenes/Texts.json");
        ASSERT_FALSE(error.has_value()) << *error;
    }
    TextsTestApp& App() { return *TextsTestApp::Instance(); }
    void SetLanguage(ZorvikLanguage language) { App().SetLanguage(language); }

    static constexpr double FRAME = 1.0 / 60;
    engine::World world;
};
