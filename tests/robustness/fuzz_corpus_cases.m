## cases = fuzz_corpus_cases (file, quick)
## The lines of the corpus file that hold a case; with quick set, without those marked "# slow";
## in a sanitizer build (DAGK_SANITIZE set), where no memory limit can refuse them, without those
## marked "# big".
function cases = fuzz_corpus_cases (file, quick = false)
  text = strtrim (strsplit (fileread (file), "\n"));
  keep = ! cellfun (@isempty, text) & ! strncmp (text, "#", 1);
  if (quick)
    keep &= cellfun (@isempty, regexp (text, '#\s*slow(\W|$)', "once"));
  endif
  if (! isempty (getenv ("DAGK_SANITIZE")))
    keep &= cellfun (@isempty, regexp (text, '#\s*big(\W|$)', "once"));
  endif
  cases = text(keep);
endfunction
