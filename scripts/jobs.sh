# Sourced by the build scripts: canterel_jobs prints how many jobs a build or a test run may
# use, CANTEREL_JOBS when it is set, else one per core.
canterel_jobs() {
    local jobs=${CANTEREL_JOBS:-$(nproc)}
    if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
        echo "CANTEREL_JOBS is '$jobs': give a number of jobs from 1 up" >&2
        return 2
    fi
    echo "$jobs"
}

# Says what a build script does next, so that a quiet step is not taken for a hang.
canterel_say() {
    echo "scripts/$(basename "$0"): $*"
}

# Configures the build folder $1 with the rest of the arguments; cmake's report goes to
# $1/configure.log and is shown only when the configure fails.
canterel_configure() {
    local build=$1
    shift
    mkdir -p "$build"
    if ! cmake -B "$build" "$@" >"$build/configure.log" 2>&1; then
        cat "$build/configure.log" >&2
        return 1
    fi
}

# Prints the configure arguments that put a compiler cache (ccache) before the compilers, where
# one is installed; nothing else.
canterel_compiler_cache() {
    if command -v ccache >/dev/null; then
        echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
}
