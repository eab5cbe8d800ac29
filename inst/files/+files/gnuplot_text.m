## s = files.gnuplot_text (s)
## Caller's text as gnuplot takes it inside a double-quoted string: every byte but letters,
## digits, blanks and a few plain signs as a three-digit octal escape, so that no quote, line
## break, backslash or @ of the caller's can end the string, start a command or be read as
## markup; gnuplot turns the escapes back into the same bytes.
function s = gnuplot_text (s)
  if (isempty (s))
    s = "";
    return;
  endif
  s = s(:)';
  bytes = double (s);
  plain = (isalnum (s) | s == " " | any (s == ".,:_-+()=/'"(:), 1)) & bytes < 128;
  parts = cell (1, numel (s));
  parts(plain) = num2cell (s(plain));
  parts(! plain) = arrayfun (@(b) sprintf ("\\%03o", b), bytes(! plain), "uniformoutput", false);
  s = [parts{:}];
endfunction

%!assert (files.gnuplot_text ("a_b (1)"), "a_b (1)")
%!assert (files.gnuplot_text ("x\"y\n\\"), "x\\042y\\012\\134")
%!assert (files.gnuplot_text (""), "")
%!test
%! ## gnuplot itself reads the escaped texts back as the same bytes, and runs none of them.
%! if (isempty (file_in_path (getenv ("PATH"), "gnuplot")))
%!   return;
%! endif
%! texts = {'a" at 1,1; system "touch pwned"; set label "b', "two\nlines", 'end\', '\alpha', ...
%!          "caf\xC3\xA9 @x {y} ^z", "tab\there; `date`"};
%! folder = tempname ();
%! mkdir (folder);
%! script = fullfile (folder, "s.gp");
%! out = fullfile (folder, "out.txt");
%! fid = fopen (script, "w");
%! fprintf (fid, "set print \"%s\"\n", out);
%! for k = 1:numel (texts)
%!   fprintf (fid, "print \"%s\"\n", files.gnuplot_text (texts{k}));
%! endfor
%! fclose (fid);
%! [in, outp, pid] = popen2 ("gnuplot", {script});
%! fclose (in);
%! fclose (outp);
%! waitpid (pid);
%! got = fileread (out);
%! confirm_recursive_rmdir (false);
%! rmdir (folder, "s");
%! assert (got, [strjoin(texts, "\n"), "\n"]);
%! assert (! isfile ("pwned"));
