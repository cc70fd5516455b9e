"""One bake: ask the generators for jobs, run those that are not cached, and fill the data folder."""

import fcntl
import importlib
import importlib.util
import multiprocessing
import pkgutil
import sys
import time
import traceback
from concurrent.futures import ProcessPoolExecutor, as_completed
from dataclasses import dataclass, field
from pathlib import Path

from .. import generators as built_in_generators
from . import data_folder, fingerprint
from .cache import Cache, Result
from .content import Content, Source, digest_of
from .errors import BakeError, located
from .jobs import Inputs, Job, Output, Plan
from .locations import BAKER_ROOT

_SECONDS_BETWEEN_PROGRESS_LINES = 3.0


@dataclass
class Report:
    ran: list[str] = field(default_factory=list)  # names of the jobs that were not cached
    cached: int = 0
    errors: list[str] = field(default_factory=list)
    seconds: float = 0.0

    def summary(self) -> str:
        if self.errors:
            return f"The bake failed: {len(self.errors)} error(s)"
        if not self.ran and not self.cached:
            return f"Content is up to date ({self.seconds:.1f} s)"
        return f"Baked content: {len(self.ran)} jobs run, {self.cached} cached, {self.seconds:.1f} s"


def bake(root: Path, out: Path, cache_folder: Path, workers: int, generators: list | None = None) -> Report:
    """Bakes the content below `root` into `out`. `generators` names the built-in ones to use, by default all."""
    started = time.monotonic()
    report = Report()
    out.mkdir(parents=True, exist_ok=True)
    with open(out / ".bake-lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        content = Content(root)
        folder = data_folder.DataFolder(out)
        stamp = _stamp(content)
        if not folder.is_current(stamp):
            cache, inputs = Cache(cache_folder), Inputs(content)
            finished = _run_stages(_plan(content, generators, report), inputs, cache, workers, report)
            files = data_folder.gather(finished, report.errors)
            # After a failure, labels would only complain of the assets that it left unmade.
            listings = data_folder.listings(finished, files, [] if report.errors else report.errors)
            files.update((name, cache.put(data)) for name, data in listings.items())
            folder.fill(files, cache, None if report.errors else stamp, inputs.system_files)
    report.errors = list(dict.fromkeys(report.errors))
    report.seconds = time.monotonic() - started
    return report


def _stamp(content: Content) -> str:
    """Changes whenever a source or the baker itself does."""
    files = [source.file for source in content] + sorted((BAKER_ROOT / "baker").rglob("*.*"))
    files.append(BAKER_ROOT / "pictures/package-lock.json")
    stamps = [(str(file), data_folder.file_stamp(file)) for file in files if file.suffix != ".pyc"]
    return digest_of(repr((stamps, len(content.errors))).encode())


def _plan(content: Content, names: list | None, report: Report) -> list[Job]:
    fingerprint.forget_code()
    plan = Plan(content)
    report.errors += map(str, content.errors)
    if names is None:
        names = [module.name for module in pkgutil.iter_modules(built_in_generators.__path__)]
    modules = [importlib.import_module(f"{built_in_generators.__name__}.{name}") for name in names]
    modules += map(_load_generator, plan.sources("*.generator.py"))
    for module in modules:
        try:
            if hasattr(module, "plan"):
                module.plan(plan)
        except BakeError as error:
            report.errors.append(str(error))
    if not report.errors:
        for source in content:
            if source.kind.endswith(".yaml") and source.name not in plan.claimed:
                report.errors.append(str(BakeError(f"nothing bakes a .{source.kind} file", source.where)))
    return plan.jobs


def _load_generator(source: Source):
    module_spec = importlib.util.spec_from_file_location(f"generator_{source.digest}", source.file)
    module = sys.modules[module_spec.name] = importlib.util.module_from_spec(module_spec)
    exec(compile(source.bytes(), source.file, "exec"), module.__dict__)
    return module


def _run_stages(jobs: list[Job], inputs: Inputs, cache: Cache, workers: int, report: Report):
    finished: list[tuple[Job, Result]] = []
    for stage in sorted({job.stage for job in jobs}):
        staged = [job for job in jobs if job.stage == stage]
        results = [cache.find(job.key, inputs.digest) for job in staged]
        missing = [number for number, result in enumerate(results) if result is None]
        report.cached += len(staged) - len(missing)
        outcomes = _run_jobs([staged[number] for number in missing], inputs, cache, workers)
        for number, outcome in zip(missing, outcomes):
            report.ran.append(staged[number].name)
            if isinstance(outcome, Result):
                results[number] = outcome
                for name in outcome.inputs:
                    inputs.digest(name)  # what a worker learnt of system files stayed in its process
            else:
                report.errors.append(outcome)
        finished += [(job, result) for job, result in zip(staged, results) if result]
        inputs.set_baked(data_folder.gather(finished, []))
    return finished


# Workers inherit this by forking, so that jobs need not be picklable.
_batch: tuple[list[Job], Inputs, Cache]


def _run_jobs(jobs: list[Job], inputs: Inputs, cache: Cache, workers: int) -> list[Result | str]:
    global _batch
    _batch = (jobs, inputs, cache)
    if workers <= 1 or len(jobs) <= 1:
        return [_run_job(number) for number in range(len(jobs))]
    progress = _Progress(len(jobs))
    with ProcessPoolExecutor(min(workers, len(jobs)), multiprocessing.get_context("fork")) as pool:
        futures = {pool.submit(_run_job, number): job for number, job in enumerate(jobs)}
        for future in as_completed(futures):
            progress.advance(futures[future].name)
        return [future.result() for future in futures]


def _run_job(number: int) -> Result | str:
    """The job's result, or the text of its error."""
    jobs, inputs, cache = _batch
    job, out = jobs[number], Output(inputs, cache)
    try:
        with located(job.where):
            job.function(out, *job.arguments)
    except BakeError as error:
        elsewhere = job.where and error.where and error.where.file != job.where.file
        return f"{error} (while baking {job.where.file})" if elsewhere else str(error)
    except Exception:
        return str(BakeError(f"the job '{job.name}' broke:\n{traceback.format_exc()}", job.where))
    cache.store(job.key, out.result)
    return out.result


class _Progress:
    """One line that counts up on a terminal, and a line every few seconds in a log."""

    def __init__(self, total: int):
        self._total = total
        self._done = 0
        self._last_line = time.monotonic()

    def advance(self, name: str) -> None:
        self._done += 1
        line = f"Baking [{self._done}/{self._total}] {name}"
        if sys.stdout.isatty():
            print(f"\r\033[K{line if self._done < self._total else ''}", end="", flush=True)
        elif time.monotonic() - self._last_line > _SECONDS_BETWEEN_PROGRESS_LINES:
            self._last_line = time.monotonic()
            print(line, flush=True)
