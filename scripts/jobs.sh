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
