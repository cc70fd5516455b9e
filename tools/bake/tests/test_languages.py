"""The data files that a language source gives, and the flows that grow as game scenes land."""

import json
import re
from pathlib import Path

import yaml

from baker.core.runner import bake

LANGUAGE = """
    name: Test
    terms: {}
    letters: [A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z]
    numbers: ['1', '2', '3', '4', '5', '6']
    characters: {CAT: CAT, DOG: DOG, X-RAY FISH: X-RAY FISH, QUEEN BEE: QUEEN B|EE}
    families: {AB: [CAB, DAB, JAB]}
    flows:
      letters per level: 2
      games per letter: 2
      letter games: [Pairs:a=BOX, Platforms:a=JELLY, Pairs:a=HAT]
      number games: [Pairs:a=BOX;t=NUMBER]
      family games: [Splash]
      character games: [Boxes, SwimCatch:a=CANDY]
"""
SCENES = "Pairs: Pairs\nPlatforms: Telloran#Platforms\nSplash: SPLASH\nBoxes: _zelk#BoxesGame\nSwimCatch: Swim\n"


def attempt(project, sources: dict):
    project.write({"GameScenes.yaml": SCENES, **sources})
    return bake(project.root, project.data, project.cache, 1, ["documents", "languages"])


def data(project, name: str):
    return json.loads((project.data / "files/zelk-quorvane" / name).read_text())


def test_a_flow_takes_in_only_the_games_whose_scene_exists(project):
    assert attempt(project, {"Languages/tt.yaml": LANGUAGE}).errors == []
    assert data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json") == {"LearningLevels": []}

    assert attempt(project, {"Scenes/Pairs.scene.yaml": "objects: []"}).errors == []
    main = data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json")["LearningLevels"]
    assert [level["LearningLevelName"] for level in main] == [f"Level {n}" for n in range(1, 15)]
    elements = [element for level in main for element in level["LearningElements"]]
    assert [element["ElementName"] for element in elements] == list("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + ["123"]
    assert [element["ElementId"] for element in elements] == list(range(27))
    games = [game for element in elements for game in element["ElementMinigames"]]
    assert [game["MinigameIndex"] for game in games] == list(range(len(games)))
    assert [game["MinigameName"] for game in elements[1]["ElementMinigames"]] == ["Pairs:a=HAT", "Pairs:a=BOX"]

    order = "order: [S, A, T, P, I, N, B, C, D, E, F, G, H, J, K, L, M, O, Q, R, U, V, W, X, Y, Z]"
    taught = LANGUAGE.replace("numbers:", f"{order}\n    numbers:")
    assert attempt(project, {"Languages/tt.yaml": taught}).errors == []
    main = data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json")["LearningLevels"]
    taught_first = main[0]["LearningElements"] + main[1]["LearningElements"]
    assert [element["ElementName"] for element in taught_first] == list("SATP")
    alphabet = data(project, "GameFlow/Themes/Alphabet/tt_LearningFlow.json")["LearningLevels"]
    assert alphabet[0]["LearningElements"][0]["ElementName"] == "A", "the alphabet theme keeps the alphabet's order"
    attempt(project, {"Languages/tt.yaml": LANGUAGE})

    assert attempt(project, {"Scenes/SPLASH.scene.yaml": "objects: []"}).errors == []
    main = data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json")["LearningLevels"]
    assert main[-1]["LearningLevelName"] == "Level 15"

    project.root.joinpath("content/Scenes/Pairs.scene.yaml").unlink()
    assert attempt(project, {"Scenes/_zelk#BoxesGame.scene.yaml": "objects: []"}).errors == []
    main = data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json")["LearningLevels"]
    assert [level["LearningLevelName"] for level in main] == ["Level 1"], "the levels are named as they stand"
    assert main[0]["LearningElements"][0]["ElementName"] == "AB"
    words = data(project, "GameFlow/Themes/Words/tt_LearningFlow.json")["LearningLevels"]
    assert [level["LearningElements"][0]["ElementMinigames"][0]["MinigameName"] for level in words] == [
        "Boxes:p=CAT", "Boxes:p=DOG", "Boxes:p=X-RAY FISH", "Boxes:p=QUEEN BEE"]


def test_the_tables_of_a_language(project):
    assert attempt(project, {"Languages/tt.yaml": LANGUAGE}).errors == []
    assert data(project, "StringData/LettersLanguage/LettersLanguage_tt.json") == list("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    fish = data(project, "Characters/CharacterDataCollection_tt_Phonics.json")["X-RAY FISH"]
    assert fish["LegacySpelling"] == "X_-_RAY_ _FISH"
    assert "".join(piece["Spelling"] for piece in fish["Phonics"]) == "XRAYFISH"
    assert data(project, "Syllables/tt_wordsToPhonics.json")[0] == {"Word": "CAB", "Phonics": "C_#AB"}
    assert data(project, "Syllables/wordsToVoiceLettersVantorin_tt.json")[0] == {"Word": "CAB", "Letters": "C_A_B"}
    assert data(project, "StringData/CharacterSets/CharacterSet_tt.json")["Drellic"] == ["CAT", "DOG", "X-RAY FISH",
                                                                                        "QUEEN BEE"]


def test_a_fault_in_a_language_names_its_place(project):
    cases = {
        "families: {AB: [CAB, DAB, JAB]}": ("families: {AB: [CAB, DAB, FED]}", "does not contain its family"),
        "letter games: [Pairs:a=BOX,": ("letter games: [Paris:a=BOX,", "unknown game 'Paris'"),
        "DOG: DOG,": ("DOG: DOG1,", "not letters of the language"),
        "numbers:": ("order: [A, A, B]\n    numbers:", "must hold each letter of the alphabet once"),
    }
    for was, (now, reason) in cases.items():
        errors = attempt(project, {"Languages/tt.yaml": LANGUAGE.replace(was, now)}).errors
        assert len(errors) >= 1 and reason in errors[0] and "tt.yaml:" in errors[0], errors


def test_every_entry_of_the_shipped_flows_has_its_scene_icon_letters_and_voices():
    """Reads what the content bake made: every game of a flow has its scene and its icon on the maps, and its element
    its letters, its character and its voices in the address maps, so that no game of the path opens on something
    missing."""
    root = Path(__file__).resolve().parents[3]
    files = root / "build/data/files/zelk-quorvane"
    assets = root / "build/data/assets"
    scenes = yaml.safe_load((root / "content/GameScenes.yaml").read_text())
    # The maps' table of games, whose templates name others with "@", which plain YAML does not take.
    records = (root / "app/maps/content/Maps/MinigamesData.asset.yaml").read_text()
    icons = dict(re.findall(r"MinigameName: ([^,}]+), MinigameIcoSceneObject: @([^,}]+)", records))
    faults = []
    for source in sorted((root / "content/Languages").glob("*.yaml")):
        code, language = source.stem, yaml.safe_load(source.read_text())
        letters = {str(letter) for letter in language["letters"]}
        families = {str(family): words for family, words in (language.get("families") or {}).items()}

        def voiced(bundle: str, key: str) -> bool:
            address = json.loads((files / f"AssetAddresses/{bundle}/{bundle}_{code}.json").read_text()).get(key)
            return bool(address) and (assets / f"{address}.ogg").is_file()

        for flow in sorted(files.glob(f"GameFlow/*/*/{code}_LearningFlow.json")):
            for level in json.loads(flow.read_text())["LearningLevels"]:
                for element in level["LearningElements"]:
                    name, place = element["ElementName"], f"{flow.parent.name} {code} {element['ElementName']}"
                    if name in letters:
                        needed = [(bundle, name) for bundle in ("SoundLetterNames", "SoundLetterIntroduce",
                                                                 "SoundLetterDestiny", "SoundCutePhonics")]
                    elif name in families:
                        needed = [("SoundCutePhonics", name)] + [("SoundCuteWords", word) for word in families[name]]
                    elif name == "123":
                        needed = [("SoundNumberName", str(number)) for number in language["numbers"]]
                    elif name in language["characters"]:
                        needed = [("SoundCharacterNames", name)]
                    else:
                        faults.append(f"{place} is no letter, family, number or character")
                        continue
                    faults += [f"{place} has no {bundle} {key}" for bundle, key in needed if not voiced(bundle, key)]
                    for game in element["ElementMinigames"]:
                        entry = game["MinigameName"]
                        scene = scenes.get(entry.partition(":")[0])
                        if not scene or not (assets / f"Scenes/{scene}.scene").is_file():
                            faults.append(f"{place} plays {entry}, which has no scene")
                        icon = icons.get(entry.partition(":")[0])
                        if not icon or not (assets / f"{icon}.template").is_file():
                            faults.append(f"{place} plays {entry}, which has no icon on the maps")
                        character = re.search(r"p=([^;]+)", entry)
                        if character and not voiced("SoundCharacterNames", character[1]):
                            faults.append(f"{place} plays {entry}, whose character has no voice")
    assert faults == []


def test_every_shipped_language_has_every_interface_text_that_the_content_names():
    """A term that one language lacks shows in English there: every language has the same terms, and each of them
    every term that a template or scene localizes, or hands to a part that does."""
    root = Path(__file__).resolve().parents[3]
    terms = {source.stem: set(map(str, yaml.safe_load(source.read_text())["terms"]))
             for source in sorted((root / "content/Languages").glob("*.yaml"))}
    assert {"en", "es", "ru"} <= set(terms)
    named = {}
    for source in sorted(root.glob("**/content/**/*.yaml")):
        if "build" in source.relative_to(root).parts:
            continue
        text = source.read_text()
        for found in re.finditer(r"(?:Localize|with):\s*\{[^}]*?\bterm:\s*([^,}\s]+)", text):
            if "$(" not in found.group(1):
                named.setdefault(found.group(1).strip("\"'"), source.relative_to(root))
        for found in re.finditer(r"Localize:\s*\n\s+term:\s*(\S+)", text):
            named.setdefault(found.group(1).strip("\"'"), source.relative_to(root))
    assert len(named) > 50
    everywhere = set.union(*terms.values())
    faults = [f"{code} lacks {term}" for code, own in terms.items() for term in sorted(everywhere - own)]
    faults += [f"{code} lacks {term}, which {source} names" for code, own in terms.items()
               for term, source in sorted(named.items()) if term not in own]
    assert faults == []


def test_each_family_starts_a_game_further_on_so_that_a_large_pool_is_played_whole(project):
    families = LANGUAGE.replace("families: {AB: [CAB, DAB, JAB]}", "families: {AB: [CAB, DAB, JAB], AD: [BAD, DAD, MAD], AG: [BAG, TAG, WAG]}")
    more = families.replace("family games: [Splash]", "family games: [Splash, Pairs, Boxes]\n      games per family: 2")
    sources = {"Languages/tt.yaml": more, "Scenes/SPLASH.scene.yaml": "objects: []",
               "Scenes/Pairs.scene.yaml": "objects: []", "Scenes/_zelk#BoxesGame.scene.yaml": "objects: []"}
    assert attempt(project, sources).errors == []
    main = data(project, "GameFlow/MainPath/Default/tt_LearningFlow.json")["LearningLevels"]
    played = {element["ElementName"]: [game["MinigameName"] for game in element["ElementMinigames"]]
              for level in main for element in level["LearningElements"]}
    assert played["AB"] == ["Splash", "Pairs"]
    assert played["AD"] == ["Pairs", "Boxes"]
    assert played["AG"] == ["Boxes", "Splash"], "the next level goes on where the last left off"
