// The abstract description of an app's languages and of what its iOS package
// declares. Each app has exactly one subclass; the platform tools find it
// through the registration the app's class makes and create it with its
// parameterless constructor at the first-time initialisation.
#pragma once

#include <string>
#include <vector>

#include "shell/zorvik_language.h"

class AppFeatures {
public:
    virtual ~AppFeatures() = default;

    // Virtual operations, in their fixed slot order.
    /// The languages the app offers, in display order.
    virtual std::vector<ZorvikLanguage> GetAvailableLanguages() const = 0;
    /// The texts iOS shows when the app asks to add to or read the photo library.
    virtual std::string GetNSPhotoLibraryAddUsageDescription() const { return ""; }
    virtual std::string GetNSPhotoLibraryUsageDescription() const { return ""; }
    virtual bool DoesLSSupportsOpeningDocumentsInPlace() const { return false; }
    /// True when the app opens documents; fills the type's name and its content types.
    virtual bool HasCFBundleDocumentTypes(std::string& typeName, std::vector<std::string>& contentTypes) const {
        (void)typeName;
        (void)contentTypes;
        return false;
    }
    /// True when the app exports a document type; fills its description, identifier and file extensions.
    virtual bool HasUTExportedTypeDeclarations(std::string& typeDescription, std::string& typeIdentifier,
                                               std::vector<std::string>& extensions) const {
        (void)typeDescription;
        (void)typeIdentifier;
        (void)extensions;
        return false;
    }

    /// The store-list codes of the offered languages, each once, sorted;
    /// languages without a code of their own contribute nothing.
    std::vector<std::string> GetCFBundleLocalizations() const;
};
