def test_test_apt(): pass
