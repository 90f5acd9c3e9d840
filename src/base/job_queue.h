// Jobs the workers share while a piece of work that spawns parts runs.
#pragma once
#include <cstdint>
#include <functional>

// Runs root on the calling thread while every other worker takes the jobs
// queued meanwhile, and returns once root has returned and no job is queued
// or running. An exception that leaves root is thrown again after that;
// jobs must not let one leave them. Inside, worker_count() is 1.
void run_with_jobs(const std::function<void()>& root);

// Whether the calling thread is inside run_with_jobs (running root or a job).
bool jobs_running();

// Queues a job for the first free worker; only inside run_with_jobs.
void queue_job(std::function<void()> job);

// While on, the jobs this thread queues are taken only when no other job is
// queued: for work that may yet be thrown away. Returns the former setting.
bool queue_later_on_this_thread(bool on);

// Runs queued jobs on the calling thread until done() holds; only inside
// run_with_jobs.
void work_until(const std::function<bool()>& done);

// Workers that share_work shares among: worker_count(), and inside
// run_with_jobs the pool's whole count.
int sharing_workers();

// Runs job(w) for w = 0 .. sharing_workers() - 1, w = 0 on the calling
// thread, and returns when each has returned or never started: outside
// run_with_jobs by run_on_workers, inside it as queued jobs, of which one
// that a worker takes only after the calling thread's part has returned
// does not run at all. So a job must take its work from what the calls
// share (a counter of parts), and the calling thread's part must leave none.
void share_work(const std::function<void(int)>& job);

// Runs part(p) once for every p = 0 .. parts - 1, the parts taken in turn by
// the workers that share_work shares among (on this thread alone when there
// is one part or one worker). Parts must not depend on each other.
void share_parts(int parts, const std::function<void(int)>& part);

// Runs range(first, last) over 0 .. count - 1 in ranges of `size` items (the
// last one shorter), by share_parts.
void share_ranges(int32_t count, int32_t size, const std::function<void(int32_t, int32_t)>& range);
