"""The alphabet songs that ship: each language's own, sung by its voice."""

from pathlib import Path

from baker import values
from baker.core.yaml_source import parse
from baker.generators import songs
from baker.generators.languages import voiced

ROOT = Path(__file__).resolve().parents[3]
SONGS = ROOT / "games/abc_song/content/AbcSong"


def _read(file: Path):
    return values.mapping(parse(file.read_text(), str(file)))


def test_each_shipped_language_has_a_song_that_names_every_letter_of_its_alphabet_in_order():
    """The song scene plays "AlphabetSong_CODE" in a language other than English: its words, on the notes of the tune,
    sing one name for each letter of the language's alphabet, in its order, and only those, in the language's voice."""
    faults, spoken = [], set()
    for file in sorted((ROOT / "content/Languages").glob("*.yaml")):
        code, language = file.stem, _read(file)
        speech = voiced.read(code, language)
        if not speech:
            continue
        spoken.add(code)
        song = SONGS / ("AlphabetSong.song.yaml" if code == "en" else f"AlphabetSong_{code}.song.yaml")
        if not song.is_file():
            faults.append(f"{code} has no song")
            continue
        document = _read(song)
        if document["language"] != code:
            faults.append(f"{song.name} is sung in {document['language']}")
        names = songs.letter_names(code, speech)
        sung = songs.sung_letters(songs._cues(document["tune"], document["sing"]), names)
        alphabet = [str(letter) for letter in language.get("alphabet") or language["letters"]]
        if sung != alphabet:
            faults.append(f"{song.name} sings {' '.join(sung)} for {' '.join(alphabet)}")
    assert spoken >= {"en", "es", "ru"}
    assert faults == []
