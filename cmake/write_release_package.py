#!/usr/bin/env python3
"""Writes a release package that is the same byte for byte wherever and whenever it is built.

    write_release_package.py --name NAME --folder FOLDER --format zip|tar.gz --strip STRIP
                             --readme README --source-dir DIR --stage-dir DIR --dist-dir DIR PROGRAM...

Stages stripped copies of the programs and README as readme.txt in STAGE_DIR/FOLDER, packs that
folder into DIST_DIR/NAME.zip or NAME.tar.gz (the package's name carries the version, its folder
does not, so that a newer package unpacked over an older one puts its files in the same folder) and
writes the package's SHA-256 sum beside it in the format `sha256sum -c` reads. Every entry gets the same time (SOURCE_DATE_EPOCH, else the time
of the commit the source tree is at), owner 0 and fixed mode bits, in a fixed order; nothing of the
machine, the user, the umask, the time zone or the staged files' times goes into the package.
"""
import argparse
import gzip
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tarfile
import time
import zipfile

DIRECTORY_MODE = 0o755
PROGRAM_MODE = 0o755
TEXT_MODE = 0o644
# The earliest time a zip entry can hold.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


def source_date_epoch(source_dir):
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is None:
        run = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit("write_release_package: no SOURCE_DATE_EPOCH and no git commit in %s: %s"
                     % (source_dir, run.stderr.strip()))
        value = run.stdout.strip()
    if not value.isdigit():
        sys.exit("write_release_package: SOURCE_DATE_EPOCH is no count of seconds: %r" % value)
    return int(value)


def stage(args):
    """The staged files as (name in the folder, path, mode), in the package's order."""
    folder = os.path.join(args.stage_dir, args.folder)
    shutil.rmtree(args.stage_dir, ignore_errors=True)
    os.makedirs(folder)
    files = []
    for program in args.programs:
        name = os.path.basename(program)
        staged = os.path.join(folder, name)
        # Stripping a Windows program writes a new time stamp into its header: the current time,
        # or SOURCE_DATE_EPOCH's. 0 keeps the linker's own 0, "no time stamp".
        if subprocess.run([args.strip, "--strip-all", "-o", staged, program],
                          env=dict(os.environ, SOURCE_DATE_EPOCH="0")).returncode != 0:
            sys.exit("write_release_package: %s failed on %s" % (args.strip, program))
        print("write_release_package: %s: %d bytes as built, %d bytes stripped"
              % (name, os.path.getsize(program), os.path.getsize(staged)))
        files.append((name, staged, PROGRAM_MODE))
    # As it is in the repository, byte for byte.
    staged = os.path.join(folder, "readme.txt")
    shutil.copyfile(args.readme, staged)
    files.append(("readme.txt", staged, TEXT_MODE))
    return sorted(files)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_zip(out, name, files, epoch):
    date_time = time.gmtime(max(epoch, ZIP_EPOCH))[:6]

    def entry(entry_name, mode, is_directory):
        info = zipfile.ZipInfo(entry_name, date_time)
        info.create_system = 3  # Unix, so that the mode bits below are read
        info.external_attr = (mode << 16) | (0x10 if is_directory else 0)  # 0x10: the DOS directory bit
        return info

    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr(entry(name + "/", 0o040000 | DIRECTORY_MODE, True), b"", zipfile.ZIP_STORED)
        for file_name, path, mode in files:
            archive.writestr(entry(name + "/" + file_name, 0o100000 | mode, False), read(path),
                             zipfile.ZIP_DEFLATED, compresslevel=9)


def write_tar_gz(out, name, files, epoch):
    def entry(entry_name, mode, entry_type, size=0):
        info = tarfile.TarInfo(entry_name)
        info.type = entry_type
        info.mode = mode
        info.size = size
        info.mtime = epoch
        info.uid = info.gid = 0
        info.uname = info.gname = ""
        return info

    # No file name in the gzip header, and the commit's time as its time.
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=epoch) as packed:
        with tarfile.open(fileobj=packed, mode="w", format=tarfile.USTAR_FORMAT) as archive:
            archive.addfile(entry(name, DIRECTORY_MODE, tarfile.DIRTYPE))
            for file_name, path, mode in files:
                data = read(path)
                archive.addfile(entry(name + "/" + file_name, mode, tarfile.REGTYPE, len(data)), io.BytesIO(data))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--format", required=True, choices=["zip", "tar.gz"])
    parser.add_argument("--strip", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--stage-dir", required=True)
    parser.add_argument("--dist-dir", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()

    epoch = source_date_epoch(args.source_dir)
    files = stage(args)
    package_name = args.name + "." + args.format
    package = os.path.join(args.dist_dir, package_name)
    os.makedirs(args.dist_dir, exist_ok=True)
    for old in (package, package + ".sha256"):
        if os.path.exists(old):
            os.remove(old)
    # Written beside and renamed into place: a failed run leaves no half package.
    partial = package + ".part"
    with open(partial, "wb") as out:
        (write_zip if args.format == "zip" else write_tar_gz)(out, args.folder, files, epoch)
    os.replace(partial, package)
    digest = hashlib.sha256(read(package)).hexdigest()
    with open(package + ".sha256", "w", newline="\n") as f:
        f.write("%s  %s\n" % (digest, package_name))
    print("write_release_package: %s: %d bytes, SHA-256 %s (entries dated %s UTC)"
          % (package, os.path.getsize(package), digest, time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))))


if __name__ == "__main__":
    main()
