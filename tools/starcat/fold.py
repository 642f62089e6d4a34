"""How names are compared: the fold the programs apply to a name typed and that the data tools
apply once to every name of a table, so that the two meet without the programs folding the
table's names at start-up.

A letter of the Latin alphabets folds to lower-case ASCII ("É" is "e", "ß" is "ss", "Ł" is
"l"), accents and other marks written on their own are dropped, and so are dots, commas and
apostrophes; hyphens and tabs are blanks, and blanks come one between words. Every other
character is kept as it is. The programs carry the letters' part as a table that
tools/make-letter-folds writes from LETTER_FOLDS, so that every build folds alike, the web
page's too.
"""

import unicodedata

# The letters that no decomposition takes to ASCII.
_OWN_FOLDS = {
    "ß": "ss", "ẞ": "ss", "Æ": "ae", "æ": "ae", "Œ": "oe", "œ": "oe", "Ø": "o", "ø": "o",
    "Ł": "l", "ł": "l", "Đ": "d", "đ": "d", "Ð": "d", "ð": "d", "Þ": "th", "þ": "th",
    "ı": "i", "Ħ": "h", "ħ": "h", "Ŧ": "t", "ŧ": "t", "ƒ": "f", "Ŋ": "ng", "ŋ": "ng",
    "ĸ": "k", "Ƀ": "b", "ƀ": "b", "Ɨ": "i", "ɨ": "i", "Ʉ": "u", "ʉ": "u", "Ɖ": "d", "ɖ": "d",
    "Ə": "e", "ə": "e", "Ǝ": "e", "ǝ": "e", "Ɛ": "e", "ɛ": "e", "Ɔ": "o", "ɔ": "o",
    "Ŀ": "l", "ŀ": "l", "Ĳ": "ij", "ĳ": "ij", "ŉ": "n",
}

# Marks written as letters of their own, dropped as the apostrophe is: the ʻokina of
# Hawaiʻi, the right and left quotes typed for an apostrophe, the prime.
_DROPPED = "ʻʼʹʾʿ‘’′`´"

# The blocks whose letters are Latin: Latin-1 Supplement to Latin Extended-B, the IPA
# letters and Latin Extended Additional.
_LATIN_BLOCKS = ((0x00C0, 0x024F), (0x1E00, 0x1EFF))
_COMBINING_MARKS = (0x0300, 0x036F)


def _letter_fold(character):
    if character in _OWN_FOLDS:
        return _OWN_FOLDS[character]
    decomposed = unicodedata.normalize("NFKD", character)
    base = "".join(c for c in decomposed if not unicodedata.combining(c))
    if base and base.isascii() and base.isalpha():
        return base.lower()
    return None


def _letter_folds():
    folds = {}
    for low, high in _LATIN_BLOCKS:
        for code in range(low, high + 1):
            fold = _letter_fold(chr(code))
            if fold is not None:
                folds[code] = fold
    for code in range(_COMBINING_MARKS[0], _COMBINING_MARKS[1] + 1):
        folds[code] = ""
    for character in _DROPPED:
        folds[ord(character)] = ""
    return dict(sorted(folds.items()))


# Code point to its fold: lower-case ASCII letters, or nothing for a mark dropped.
LETTER_FOLDS = _letter_folds()


def fold(name):
    """The name as the programs compare it."""
    letters = []
    for character in name:
        if character in ".,'":
            continue
        if character in "-\t":
            character = " "
        if "A" <= character <= "Z":
            character = character.lower()
        letters.append(LETTER_FOLDS.get(ord(character), character))
    return " ".join(word for word in "".join(letters).split(" ") if word)


def is_latin(name):
    """Whether a name is written in Latin letters (with marks, digits and punctuation)."""
    for character in name:
        if character.isascii():
            continue
        if ord(character) in LETTER_FOLDS:
            continue
        return False
    return True
