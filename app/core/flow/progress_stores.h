#pragma once

// The owners of the progress files: one for the main path and one for each theme, with a file per language.

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/flow/construct_information.h"

namespace Zelk::Quorvane {

/// Every read of the file makes a new container; whoever holds the former one keeps a copy that is no longer saved.
using ProgressPtr = std::shared_ptr<GameFlowProgressContainer>;

class ISaveProgress {
public:
    virtual ~ISaveProgress() = default;

    /// The current container.
    virtual ProgressPtr GameFlowProgressContainer() = 0;
    virtual void SaveProgress() = 0;
    virtual void ReloadProgress() = 0;
    /// A missing or damaged file is made anew.
    virtual ProgressPtr LoadProgress() = 0;
    /// Starts the file again with so many games open.
    virtual ProgressPtr CreateGameFlowProgressContainer(int unlockedMinigamesCount) = 0;
    virtual void UnlockGames() = 0;
    virtual void ClearProgress() = 0;
    /// Throws `IoError` if the flow's file is missing.
    virtual LearningFlowContainer GetLearningFlow() const = 0;
    virtual GameFlowConstructInformation GetGameGlowConstructInformation() = 0;
    /// Rebuilds the file if the flow has changed since it was written.
    virtual void ValidateGameFlow() = 0;
};

/// A store validates a file whenever it first meets it: at construction, and after a change of language.
class UniversalThemesFlowProgress : public ISaveProgress {
public:
    ProgressPtr GameFlowProgressContainer() final;
    void SaveProgress() final;
    void ReloadProgress() final { LoadProgress(); }
    ProgressPtr LoadProgress() final;
    ProgressPtr CreateGameFlowProgressContainer(int unlockedCount) final;
    void UnlockGames() final;
    void ClearProgress() final { CreateGameFlowProgressContainer(unlockedMinigamesCount); }
    GameFlowConstructInformation GetGameGlowConstructInformation() final;

    void SaveProgress(const Quorvane::GameFlowProgressContainer& container) const;
    virtual std::filesystem::path PathLoadFile() const;

protected:
    UniversalThemesFlowProgress(std::string themeString, int unlockedMinigamesCount);

    /// Writes the container and makes it the current one.
    ProgressPtr Adopt(Quorvane::GameFlowProgressContainer container);

    std::string themeString;

private:
    void CreateDirectory() const;
    ProgressPtr LoadProgressPath(const std::filesystem::path& path);

    int unlockedMinigamesCount;
    ProgressPtr current_;
    /// The file that `current_` belongs to.
    std::filesystem::path currentFile_;
};

/// The main path. When the flow changes shape, as many games stay open as were.
class DefaultGameFlowProgress final : public UniversalThemesFlowProgress {
public:
    DefaultGameFlowProgress();

    LearningFlowContainer GetLearningFlow() const override;
    void ValidateGameFlow() override;
    std::filesystem::path PathLoadFile() const override;

private:
    /// What the check compares of an element.
    struct ElementInfo {
        std::string ElementName;
        int ElementIndex = 0;
        int MinigamesCount = 0;
    };

    static std::vector<ElementInfo> GetLearningElementsStatus(const LearningFlowContainer& flowInfo);
    /// As many elements, each with as many games; the names are not compared.
    static bool CheckFlowEquals(const std::vector<ElementInfo>& learningElements,
                                const std::vector<GameFlowLevelProgress>& levelProgresses);
    static int GetUnlockedMinigamesCount(const std::vector<GameFlowLevelProgress>& levelProgresses);
};

/// A theme. When the flow changes, each game keeps its lock by name.
class ThemeGameFlowProgress : public UniversalThemesFlowProgress {
public:
    LearningFlowContainer GetLearningFlow() const final;
    void ValidateGameFlow() final;

protected:
    explicit ThemeGameFlowProgress(std::string theme) : UniversalThemesFlowProgress(std::move(theme), 0) {}

    /// Whether the stored entry begins with the element's games.
    virtual bool ElementValidation(const LearningElement& learningElementFlow,
                                   const GameFlowLevelProgress& levelProgress) const;

private:
    /// Starts at the first element again, keeping each game's lock by name.
    void Rebuild(const LearningFlowContainer& flow, const Quorvane::GameFlowProgressContainer& old);
    /// Whether the game stays locked: it is, unless the old entry has it open under that name.
    static bool LearnedMinigame(const std::string& miniGame, const GameFlowLevelProgress* levelProgress);
};

class AlphabetGameFlowProgress final : public ThemeGameFlowProgress {
public:
    AlphabetGameFlowProgress();
};

class WordsGameFlowProgress final : public ThemeGameFlowProgress {
public:
    WordsGameFlowProgress();

private:
    bool ElementValidation(const LearningElement& learningElementFlow,
                           const GameFlowLevelProgress& levelProgress) const override;
};

}  // namespace Zelk::Quorvane
