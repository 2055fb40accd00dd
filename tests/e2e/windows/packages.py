#!/usr/bin/env python3
"""The Windows packages as a player meets them, under Wine.

  packages.py Zip ZIP          unpacks the zip and starts the game from its folder
  packages.py Installer EXE    installs silently, finds the Start-menu entry and its working folder
                               and the entry in the list of installed programs, starts the game
                               from the Start-menu entry, and uninstalls silently

A game started where its files are opens its window with no error box before it.
TORNAKEL_WINE_STATE names the Wine world's folder (the build's wine-players/).
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True

import wine_desktop  # noqa: E402  (puts tests/e2e on the path)
import desktop  # noqa: E402

FILES = {"tornakel.exe", "File1.txt", "vrolijk.mp3", "champion.mid", "README.txt"}
PUBLISHER = "Tornakel developers"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def wine(*args, cwd=None, timeout=120):
    return subprocess.run([wine_desktop.WINE_RUN, wine_desktop.wine_state(), *args], cwd=cwd, timeout=timeout,
                          capture_output=True, text=True)


def wait_for(condition, timeout, what):
    try:
        return desktop.wait_until(condition, timeout, what)
    except TimeoutError as error:
        fail(str(error))


def game_starts(screen, command, folder):
    """Starts the game with `command` in `folder` and checks that its window comes, and no box."""
    screen.game_dir = folder
    screen.start_program(command)
    wait_for(lambda: screen.visible_windows(desktop.TITLE) or screen.visible_windows(desktop.MAIN_TITLE), 60,
             "the game's window or a box")
    if screen.visible_windows(desktop.TITLE):
        fail("the game showed a box at start: its files were not in its working folder")
    screen.wait_for_main_window()
    screen.close()


def shortcut_target_and_folder(path):
    """The target path and the working folder of a shell link (.lnk) file."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = None
    if flags & 0x02:  # HasLinkInfo
        size, header = struct.unpack_from("<II", data, offset)
        base = struct.unpack_from("<I", data, offset + 16)[0]
        target = data[offset + base:data.index(b"\0", offset + base)].decode("latin-1")
        offset += size
    unicode = flags & 0x80
    strings = {}
    for bit, name in [(0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")]:
        if flags & bit:
            count = struct.unpack_from("<H", data, offset)[0]
            width = 2 if unicode else 1
            raw = data[offset + 2:offset + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            offset += 2 + count * width
    return target, strings.get("folder")


def uninstall_entry(version):
    """The installed program's entry in the system's list, as the registry holds it: {name: value},
    a number for a DWORD; None when there is none."""
    for root in ("HKLM", "HKCU"):
        result = wine("reg", "query", rf"{root}\{UNINSTALL}\Tornakel {version}")
        if result.returncode != 0:
            continue
        entry = {}
        for line in result.stdout.splitlines():
            parts = re.split(r"\s{4}|\t", line.strip(), maxsplit=2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                entry[parts[0]] = int(parts[2], 16) if parts[1] == "REG_DWORD" else parts[2]
        return entry
    return None


def check_uninstall_entry(prefix, install, version):
    entry = uninstall_entry(version)
    if entry is None:
        fail(f"no entry Tornakel {version} in the list of installed programs")
    icon = entry.get("DisplayIcon", "")
    if not icon or os.path.realpath(to_unix(prefix, icon.split(",")[0])) != os.path.realpath(
            os.path.join(install, "tornakel.exe")):
        fail(f"the entry's icon is {icon!r}, not the installed tornakel.exe")
    if entry.get("Publisher") != PUBLISHER or entry.get("DisplayVersion") != version:
        fail(f"the entry names {entry.get('Publisher')!r}, version {entry.get('DisplayVersion')!r}")
    size = sum(os.path.getsize(os.path.join(root, n)) for root, _, names in os.walk(install) for n in names)
    estimated = entry.get("EstimatedSize")
    if not isinstance(estimated, int) or abs(estimated - size / 1024) > max(16, size / 1024 * 0.05):
        fail(f"the entry's size is {estimated!r} KB; the installed files take {size / 1024:.0f} KB")


def to_unix(prefix, windows_path):
    drive, rest = windows_path[0].lower(), windows_path[2:].replace("\\", "/")
    return os.path.join(prefix, "dosdevices", f"{drive}:") + rest


def check_zip(archive):
    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        top = {n.split("/")[0] for n in names}
        if len(top) != 1:
            fail(f"the zip does not unpack into one folder: {sorted(top)}")
        inside = {n.split("/", 1)[1] for n in names if "/" in n and not n.endswith("/")}
        if inside != FILES:
            fail(f"the zip holds {sorted(inside)}, not {sorted(FILES)}")
        with tempfile.TemporaryDirectory(prefix="tornakel-zip-") as scratch:
            z.extractall(scratch)
            folder = os.path.join(scratch, top.pop())
            with wine_desktop.WineDesktop(os.path.join(folder, "tornakel.exe"), folder, ()) as screen:
                game_starts(screen, None, folder)
    print("the zip unpacks into one folder and the game starts from it")


def check_installer(installer):
    prefix = os.path.join(wine_desktop.wine_state(), "prefix")
    install = os.path.join(prefix, "drive_c", "Program Files", "Tornakel")
    result = wine(installer, "/S", timeout=300)
    if result.returncode != 0:
        fail(f"the installer ended with {result.returncode}: {result.stdout}{result.stderr}")
    present = set(os.listdir(install)) if os.path.isdir(install) else set()
    if not FILES <= present or "Uninstall.exe" not in present:
        fail(f"Program Files\\Tornakel holds {sorted(present)}")

    links = []
    for root, _, names in os.walk(os.path.join(prefix, "drive_c")):
        links += [os.path.join(root, n) for n in names if n == "Tornakel.lnk" and "Start Menu" in root]
    if len(links) != 1:
        fail(f"Start-menu entries named Tornakel: {links}")
    target, folder = shortcut_target_and_folder(links[0])
    if not target or not target.lower().endswith("\\tornakel\\tornakel.exe"):
        fail(f"the Start-menu entry points at {target!r}")
    if not folder or os.path.realpath(to_unix(prefix, folder)) != os.path.realpath(install):
        fail(f"the Start-menu entry starts the game in {folder!r}, not in its install folder")
    version = re.search(r"tornakel-([0-9.]+)-win64", os.path.basename(installer)).group(1)
    check_uninstall_entry(prefix, install, version)

    # Started as the menu starts it: by the entry, from some other folder.
    with wine_desktop.WineDesktop(os.path.join(install, "tornakel.exe"), install, ()) as screen:
        elsewhere = tempfile.mkdtemp(prefix="tornakel-elsewhere-", dir=screen.scratch)
        game_starts(screen, ["start", "/wait", "/unix", links[0]], elsewhere)

    result = wine(os.path.join(install, "Uninstall.exe"), "/S", timeout=300)
    if result.returncode != 0:
        fail(f"the uninstaller ended with {result.returncode}")
    # The uninstaller runs on from a copy of itself; it is done when the folder and entry are gone.
    wait_for(lambda: not os.path.exists(install) and not os.path.exists(links[0]), 60,
             "the uninstaller to remove the game and its Start-menu entry")
    if uninstall_entry(version) is not None:
        fail("the uninstaller left the entry in the list of installed programs")
    print("the installer puts the game into Program Files with a Start-menu entry that starts it in "
          "its folder and an entry with its icon, publisher, version and size in the list of installed "
          "programs, and the uninstaller takes it all away")


if __name__ == "__main__":
    kind, package = sys.argv[1], sys.argv[2]
    {"Zip": check_zip, "Installer": check_installer}[kind](package)
